#include "business/products/UnitProdutos.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "business/products/ProdutosDados.h"
#include "business/products/TiposProduto.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/InterfacesProdutos.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesNotasFiscais.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/CadastrosProdutoForm.h"
#include "registers/ContatosForm.h"

namespace quarv {

namespace {

ui::TDBEdit* campo(TFormProdutos& f, ui::TWinControl* pai, db::TDataSource& ds, const std::string& nome,
                   const std::string& rotulo, const std::string& coluna, int x, int y, int largura,
                   bool somenteLeitura = false) {
    RotuloCadastro(f, pai, "lb" + nome.substr(2), rotulo, x, y);
    auto* e = new ui::TDBEdit(&f);
    e->SetName(nome);
    e->SetParent(pai);
    e->SetBounds(x, y + 16, largura, 21);
    e->SetDataSource(&ds);
    e->SetDataField(coluna);
    if (somenteLeitura) e->SetReadOnly(true);
    return e;
}

ui::TDBGrid* grade(TFormProdutos& f, ui::TWinControl* pai, db::TDataSource& ds, const std::string& nome, int x,
                   int y, int largura, int altura) {
    auto* g = new ui::TDBGrid(&f);
    g->SetName(nome);
    g->SetParent(pai);
    g->SetBounds(x, y, largura, altura);
    g->SetDataSource(&ds);
    return g;
}

// A page with a scroll box over all of it, where its controls go.
ui::TScrollBox* pagina(TFormProdutos& f, ui::TTabSheet*& Pagina, const std::string& nome, const std::string& titulo) {
    Pagina = new ui::TTabSheet(&f);
    Pagina->SetName(nome);
    Pagina->SetCaption(titulo);
    Pagina->SetPageControl(f.PCEdicao);
    auto* sb = new ui::TScrollBox(&f);
    sb->SetName("SB" + nome.substr(2));
    sb->BorderStyle = ui::bsNone;
    sb->SetAlign(ui::alClient);
    sb->SetParent(Pagina);
    return sb;
}

struct TColunaGrade {
    const char* Campo;
    const char* Titulo;
    int Largura;
};

// The grid shows these columns only, with their titles and widths.
void colunas(ui::TDBGrid* g, std::initializer_list<TColunaGrade> lista) {
    for (const TColunaGrade& c : lista) {
        ui::TColumn* col = g->Columns().Add();
        col->SetFieldName(c.Campo);
        col->Title.Caption = c.Titulo;
        col->SetWidth(c.Largura);
    }
}

ui::TButton* botao(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x,
                   int y, int largura, ui::TNotifyEvent clique) {
    auto* b = new ui::TButton(&f);
    b->SetName(nome);
    b->SetParent(pai);
    b->SetCaption(texto);
    b->SetBounds(x, y, largura, 25);
    b->OnClick = std::move(clique);
    return b;
}

ui::TComboBox* combo(TFormProdutos& f, ui::TWinControl* pai, const std::string& nome, const std::string& rotulo,
                     int x, int y, int largura) {
    RotuloCadastro(f, pai, "lb" + nome.substr(2), rotulo, x, y);
    auto* c = new ui::TComboBox(&f);
    c->SetName(nome);
    c->SetParent(pai);
    c->SetStyle(ui::csDropDownList);
    c->SetBounds(x, y + 16, largura, 21);
    return c;
}

// The list of codes " - " descriptions into a combo whose choice writes the
// bare code into the field.
void ligarComboCodigo(TFormProdutos& f, ui::TComboBox* c, const std::vector<std::string>& itens,
                      const std::string& coluna) {
    for (const std::string& i : itens) c->Items().Add(i);
    c->OnChange = [&f, c, coluna](ui::TObject*) {
        db::TField* campo = f.DSLocal.DataSet() ? f.DSLocal.DataSet()->FieldByName(coluna) : nullptr;
        if (!campo || c->ItemIndex() < 0) return;
        if (!db::InEditModes(campo->DataSet().State())) campo->DataSet().Edit();
        const std::string texto = c->Items()[c->ItemIndex()];
        const size_t traco = texto.find(" - ");
        campo->SetAsString(traco == std::string::npos ? texto : texto.substr(0, traco));
    };
}

}  // namespace

TFormProdutos::TFormProdutos(ui::TComponent* AOwner) : TFormMCadastro1xNQUARV(AOwner) { montar(); }

TFormProdutos::TFormProdutos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xNQUARV(AOwner, DM, Liberar) {
    montar();
}

TDMProdutos& TFormProdutos::DM() const { return *static_cast<TDMProdutos*>(FDM); }

TDMCadastro* TFormProdutos::CriarDM() { return ui::New<TDMProdutos>(this, false, false, false); }

void TFormProdutos::montar() {
    SetName("FormProdutos");
    SetCaption("Produtos");
    SetBounds(0, 0, 1000, 660);
    TSPrincipal->SetCaption("&1 Principal");
    ui::TScrollBox* p = SBEdicao;
    edCodigo = campo(*this, p, DSLocal, "edCodigo", "Código", "CODIGO", 8, 8, 110);
    edDescricao = campo(*this, p, DSLocal, "edDescricao", "Descrição", "DESCRICAO", 126, 8, 380);
    cbTipo = combo(*this, p, "cbTipo", "Tipo", 514, 8, 200);
    for (int i = 0; i < QuantidadeTiposProduto; ++i) cbTipo->Items().Add(NomeTipoProduto(i));
    cbTipo->OnChange = [this](ui::TObject*) {
        if (FMudandoTipo || cbTipo->ItemIndex() < 0 || !DSLocal.DataSet()) return;
        db::TDataSet& t = *DSLocal.DataSet();
        if (!db::InEditModes(t.State())) return;
        t.FieldByName("TIPO")->SetAsInteger(ValorDoTipoProduto(cbTipo->ItemIndex()));
    };
    rgSituacao = CaixaOpcoesCadastro(*this, p, "rgSituacao", "Situação", "SITUACAO",
                                     {{"Ativo", "A"}, {"Inativo", "I"}}, 722, 0, 150, 50);
    rgSituacao->SetColumns(2);
    edUnidade = campo(*this, p, DSLocal, "edUnidade", "Unidade", "UNIDADE", 8, 52, 60);
    campo(*this, p, DSLocal, "edDescUnidade", "", "DESCUNIDADE", 72, 52, 130, true);
    edFator = campo(*this, p, DSLocal, "edFator", "Fator", "FATOR_UNIDADE", 210, 52, 60);
    edSecao = campo(*this, p, DSLocal, "edSecao", "Seção", "SECAO", 278, 52, 60);
    campo(*this, p, DSLocal, "edDescSecao", "", "DESCSECAO", 342, 52, 160, true);
    edTributacao = campo(*this, p, dsTributacaoEstado, "edTributacao", "Tributação", "TRIB_SAIDA", 510, 52, 60);
    campo(*this, p, dsTributacaoEstado, "edDescTributacao", "", "DESCRICAO", 574, 52, 160, true);
    campo(*this, p, dsTributacaoEstado, "edICMS", "ICMS", "ICMS", 742, 52, 60, true);
    edFornecedor = campo(*this, p, DSLocal, "edFornecedor", "Fornecedor", "FORNECEDOR_CUSTO", 8, 96, 60);
    campo(*this, p, DSLocal, "edNomeFornecedor", "", "NOME_FORNECEDOR", 72, 96, 230, true);
    edCodigoBarras = campo(*this, p, DSLocal, "edCodigoBarras", "Código de barras", "CODIGO_BARRAS", 310, 96, 130);
    edEstoque = campo(*this, p, DSLocal, "edEstoque", "Estoque", "ESTOQUEC", 448, 96, 80, true);
    edNCM = campo(*this, p, DSLocal, "edNCM", "NCM", "NCM", 536, 96, 80);
    edCEST = campo(*this, p, DSLocal, "edCEST", "CEST", "CEST", 624, 96, 70);
    campo(*this, p, DSLocal, "edLocacao", "Locação", "LOCACAO", 702, 96, 100);
    // "Custo de aquisição" and the prices.
    edPCompra = campo(*this, p, DSLocal, "edPCompra", "Preço de compra", "PCOMPRA", 8, 140, 90);
    edDesconto = campo(*this, p, DSLocal, "edDesconto", "Desconto", "DESCONTO", 106, 140, 80);
    edFrete = campo(*this, p, DSLocal, "edFrete", "Frete", "FRETE", 194, 140, 80);
    edImpostos = campo(*this, p, DSLocal, "edImpostos", "Impostos", "IMPOSTOS", 282, 140, 80);
    edOutros = campo(*this, p, DSLocal, "edOutros", "Outros custos", "OUTROS", 370, 140, 80);
    edPCustoR = campo(*this, p, DSLocal, "edPCustoR", "Custo de reposição", "PCUSTOR", 458, 140, 100, true);
    btnDetalharCustoRep = botao(*this, p, "btnDetalharCustoRep", "...", 562, 156, 24,
                                [this](ui::TObject*) { DM().MostrarDetalhamentoCustos(""); });
    btnListarFornecedores = botao(*this, p, "btnListarFornecedores", "Listar fornecedores", 590, 156, 130,
                                  [this](ui::TObject*) { DM().MostrarFornecedores(); });
    edDespOperacionais =
        campo(*this, p, DSLocal, "edDespOperacionais", "Despesas operacionais", "DESP_OPERACIONAIS", 8, 184, 110);
    edOutrasDespesas = campo(*this, p, DSLocal, "edOutrasDespesas", "Outras despesas", "OUTRAS_DESPESAS", 126, 184, 100);
    edPCustoG = campo(*this, p, DSLocal, "edPCustoG", "Custo gerencial", "PCUSTOG", 234, 184, 100, true);
    edCustoVariavel = campo(*this, p, DSLocal, "edCustoVariavel", "Custo variável", "CUSTO_VARIAVEL", 342, 184, 90);
    edPVista = campo(*this, p, DSLocal, "edPVista", "Preço à vista R$", "PVISTA", 440, 184, 100);
    edMLC = campo(*this, p, DSLocal, "edMLC", "MLC", "MLC", 548, 184, 70);
    edMLV = campo(*this, p, DSLocal, "edMLV", "MLV", "MLV", 626, 184, 70);
    edMLL = campo(*this, p, DSLocal, "edMLL", "MLL", "MLL", 704, 184, 70);
    // The approximate tax burden: the product's own figure and the one in
    // force by the company's source, with its value on the cash price.
    campo(*this, p, DSLocal, "edCargaTributaria", "Tributos próprios (%)", "CARGA_TRIBUTARIA", 8, 228, 130);
    campo(*this, p, DSLocal, "edCargaTributaria2", "Total de tributos (%)", "CARGA_TRIBUTARIA2", 146, 228, 130, true);
    campo(*this, p, DSLocal, "edValorTributos", "Tributos R$", "VALOR_TRIBUTOS", 284, 228, 100, true);
    RotuloCadastro(*this, p, "lbReferencias", "Referências:", 600, 228);
    GrdReferencias = grade(*this, p, DSReferencias, "GrdReferencias", 600, 244, 200, 100);
    colunas(GrdReferencias, {{"REFERENCIA", "Referência", 150}});
    colunas(GrdDetalhe, {{"PRECO", "Preço", 60}, {"DESCRICAO", "Descrição", 220}, {"VALOR", "Valor R$", 100},
                         {"MLC", "MLC", 70}, {"MLV", "MLV", 70}, {"MLL", "MLL", 70}});

    int yBotao = 310;
    for (auto [b, nome, texto] : {std::tuple{&btnImportarNFe, "btnImportarNFe", "Importar XML"},
                                  std::tuple{&btnHistoricoPrecos, "btnHistoricoPrecos", "Histórico de Preços"},
                                  std::tuple{&btnHistoricoEntradas, "btnHistoricoEntradas", "Histórico de Entradas"}}) {
        *b = botao(*this, PnBotoes, nome, texto, 1, yBotao, 106, nullptr);
        yBotao += 30;
    }
    btnImportarNFe->OnClick = [this](ui::TObject* s) { btnImportarNFeClick(s); };
    btnHistoricoPrecos->OnClick = [this](ui::TObject*) { DM().MostrarHistoricoPrecos(); };
    btnHistoricoEntradas->OnClick = [this](ui::TObject*) { DM().MostrarHistoricoEntradas(); };

    ui::TScrollBox* adicionais = pagina(*this, TSDadosAdicionais, "TSDadosAdicionais", "&2 Dados adicionais");
    campo(*this, adicionais, DSLocal, "edUltimaCompra", "Última compra", "DATAULTCOMPRA", 8, 8, 90, true);
    campo(*this, adicionais, DSLocal, "edUltimaVenda", "Última venda", "DATAULTVENDA", 106, 8, 90, true);
    campo(*this, adicionais, DSLocal, "edEstoqueMin", "Estoque mínimo", "ESTOQUEMIN", 204, 8, 90);
    campo(*this, adicionais, DSLocal, "edEstoqueMax", "Estoque máximo", "ESTOQUEMAX", 302, 8, 90);
    campo(*this, adicionais, DSLocal, "edComissao", "À vista", "COMISSAO", 8, 52, 70);
    campo(*this, adicionais, DSLocal, "edComissaoP", "A prazo", "COMISSAOP", 86, 52, 70);
    lbMediaVendas = RotuloCadastro(*this, adicionais, "lbMediaVendas", "Média diária de vendas", 400, 8);
    campo(*this, adicionais, DSMedia, "edQtdMedia", "Quant.:", "QTD_MEDIA", 400, 24, 90, true);
    campo(*this, adicionais, DSMedia, "edValorMedio", "Valor R$:", "VALOR_MEDIO", 498, 24, 90, true);
    BitBtn1 = botao(*this, adicionais, "BitBtn1", "Calcular", 596, 40, 80, [this](ui::TObject* s) { BitBtn1Click(s); });
    RotuloCadastro(*this, adicionais, "lbDescontos", "D E S C O N T O S", 8, 96);
    GrdDescontos = grade(*this, adicionais, DSDescontos, "GrdDescontos", 8, 112, 250, 150);
    RotuloCadastro(*this, adicionais, "lbUnidades", "U N I D A D E S", 270, 96);
    grdUnidades = grade(*this, adicionais, dsUnidades, "grdUnidades", 270, 112, 700, 150);
    colunas(GrdDescontos, {{"QUANT", "Quant. Base", 100}, {"PDESCONTO", "Desconto (%)", 100}});
    colunas(grdUnidades, {{"UNIDADE", "Unidade", 60}, {"DESCRICAO", "Descrição", 140},
                          {"FATOR_CONVERSAO", "Fator", 60}, {"PRECO", "Preço", 80},
                          {"CODIGO_BARRAS", "Código de barras", 120}, {"TRIBUTAVEL_NACIONAL", "Trib. nacional", 100},
                          {"PERMITIR_VENDA", "Venda", 60}});

    ui::TScrollBox* especificos = pagina(*this, TSDadosEspecificos, "TSDadosEspecificos", "&3 Dados específicos");
    int x = 8, y = 8;
    for (auto [nome, texto, coluna] :
         {std::tuple{"chkAgrotoxico", "Agrotóxico", "AGROTOXICO"}, std::tuple{"chkVeiculo", "Veículo", "VEICULO"},
          std::tuple{"chkVacina", "Vacina", "VACINA"}, std::tuple{"chkArmamento", "Armamento", "ARMAMENTO"},
          std::tuple{"chkMedicamento", "Medicamento", "MEDICAMENTO"},
          std::tuple{"chkCombustivel", "Combustível", "COMBUSTIVEL"},
          std::tuple{"chkPapelImune", "Papel imune", "PAPEL_IMUNE"}}) {
        MarcaCadastro(*this, especificos, nome, texto, coluna, "1", "0", x, y);
        x += 270;
        if (x > 600) {
            x = 8;
            y += 28;
        }
    }

    ui::TScrollBox* promocao = pagina(*this, TSPromocao, "TSPromocao", "&4 Promoção");
    campo(*this, promocao, dsPromocao, "edPromG", "Geral:", "PROMG", 8, 8, 70);
    campo(*this, promocao, dsPromocao, "edValorPromG", "R$", "VALOR_PROMG", 86, 8, 80);
    campo(*this, promocao, dsPromocao, "edPromV", "À vista:", "PROMV", 174, 8, 70);
    campo(*this, promocao, dsPromocao, "edPromP", "A prazo:", "PROMP", 252, 8, 70);
    campo(*this, promocao, dsPromocao, "edInicio", "Início:", "DATAHORA_INICIO", 330, 8, 130);
    campo(*this, promocao, dsPromocao, "edFim", "Fim:", "DATAHORA_FIM", 468, 8, 130);
    BtNovaPromocao = botao(*this, promocao, "BtNovaPromocao", "Nova", 606, 24, 70, [this](ui::TObject*) {
        DM().NovaPromocao();
    });
    grdPromocoes = grade(*this, promocao, dsPromocao, "grdPromocoes", 8, 56, 860, 200);
    colunas(grdPromocoes, {{"NIVEL", "Nível", 50}, {"TIPO", "Tipo", 45}, {"PROMG", "Geral %", 70},
                           {"VALOR_PROMG", "Geral R$", 80}, {"PROMV", "À vista %", 75}, {"VALOR_PROMV", "À vista R$", 85},
                           {"PROMP", "A prazo %", 80}, {"VALOR_PROMP", "A prazo R$", 85},
                           {"DATAHORA_INICIO", "Início", 130}, {"DATAHORA_FIM", "Fim", 130}});

    ui::TScrollBox* fotos = pagina(*this, TSFotos, "TSFotos", "&5 Fotos");
    imgFoto = new ui::TDBImage(this);
    imgFoto->SetName("imgFoto");
    imgFoto->SetParent(fotos);
    imgFoto->SetBounds(8, 8, 480, 320);
    imgFoto->SetDataSource(&dsFotoProduto);
    imgFoto->SetDataField("IMAGEM");
    BtCarregarFoto = botao(*this, fotos, "BtCarregarFoto", "Carregar", 500, 8, 80,
                           [this](ui::TObject* s) { BtCarregarFotoClick(s); });
    BtLimparFoto = botao(*this, fotos, "BtLimparFoto", "Limpar", 500, 40, 80,
                         [this](ui::TObject*) { DM().LimparFoto(); });

    ui::TScrollBox* tributacoes = pagina(*this, TSTributacoes, "TSTributacoes", "&6 Tributações");
    campo(*this, tributacoes, DSLocal, "edIPI_CST", "CST IPI:", "IPI_CST", 8, 8, 60);
    cbCST_PIS = combo(*this, tributacoes, "cbCST_PIS", "CST PIS:", 76, 8, 260);
    campo(*this, tributacoes, DSLocal, "edPISAliquota", "Alíquota:", "PIS_ALIQUOTA", 344, 8, 70);
    cbCST_COFINS = combo(*this, tributacoes, "cbCST_COFINS", "CST COFINS:", 76, 52, 260);
    campo(*this, tributacoes, DSLocal, "edCOFINSAliquota", "Alíquota:", "COFINS_ALIQUOTA", 344, 52, 70);
    cbCSOSN = combo(*this, tributacoes, "cbCSOSN", "CSOSN:", 422, 8, 260);
    grdTributacoes = grade(*this, tributacoes, dsTributacoes, "grdTributacoes", 8, 100, 860, 200);
    colunas(grdTributacoes, {{"UF", "UF", 40}, {"TRIB_SAIDA", "Saída", 60}, {"DESC_TRIB_SAIDA", "Descrição", 160},
                             {"CSTS", "CST", 45}, {"ICMSS", "ICMS", 60}, {"ALIQ_INTERNA", "ICMS Destino", 100},
                             {"TRIB_ENTRADA", "Entrada", 65}, {"DESC_TRIB_ENTRADA", "Descrição", 160},
                             {"CSTE", "CST", 45}});

    RotuloCadastro(*this, tributacoes, "lbContabilidade", "Contabilidade", 8, 310);
    int yConta = 330;
    for (auto [e, nome, rotulo, sufixo] :
         {std::tuple{&edContaInventario, "edContaInventario", "Conta inventário (EFD ICMS/IPI)", "INVENTARIO"},
          std::tuple{&edContaReceitas, "edContaReceitas", "Conta receitas de vendas", "RECEITAS"},
          std::tuple{&edContaDespesas, "edContaDespesas", "Conta despesas de compras", "DESPESAS"}}) {
        const std::string s = sufixo;
        *e = campo(*this, tributacoes, dsContabilidade, nome, rotulo, "CLASSIFICACAO_CC_" + s, 8, yConta, 130);
        campo(*this, tributacoes, dsContabilidade, std::string("edDesc") + (nome + 2), "", "DESCRICAO_CC_" + s, 230,
              yConta, 300, true);
        yConta += 44;
    }
    ui::TScrollBox* seriacao = pagina(*this, TSSeriacao, "TSSeriacao", "&7 Seriação");
    grdSeriacao = grade(*this, seriacao, dsSeriacao, "grdSeriacao", 8, 8, 820, 260);
    colunas(grdSeriacao, {{"NUMERO_SERIE", "Nº de série / Lote", 160}, {"QTD_ESTOQUE", "Estoque", 90},
                          {"NUMERO_LOTE", "Partida", 110}, {"DATA_VALIDADE", "Validade", 100}});
    ui::TScrollBox* ativo = pagina(*this, TSAtivoImobilizado, "TSAtivoImobilizado", "&8 Ativo imobilizado");
    campo(*this, ativo, dsProdutoAtivoImob, "edIdBem", "Cód. de identificação", "ID_BEM", 8, 8, 200);
    campo(*this, ativo, dsProdutoAtivoImob, "edFuncao", "Função", "FUNCAO", 216, 8, 200);
    edBemPrincipal = campo(*this, ativo, dsProdutoAtivoImob, "edBemPrincipal", "Bem Principal", "BEM_PRINCIPAL", 8,
                           52, 110);
    campo(*this, ativo, dsProdutoAtivoImob, "edDescBemPrincipal", "", "DESCRICAO_BEMPRINCIPAL", 122, 52, 294, true);
    edConta = campo(*this, ativo, dsProdutoAtivoImob, "edConta", "Conta", "CLASS_CONTA", 8, 96, 110);
    campo(*this, ativo, dsProdutoAtivoImob, "edDescConta", "", "DESCRICAO_CONTA", 122, 96, 294, true);
    edCentroCusto = campo(*this, ativo, dsProdutoAtivoImob, "edCentroCusto", "Centro de Custo", "CENTRO_CUSTO", 8,
                          140, 110);
    campo(*this, ativo, dsProdutoAtivoImob, "edDescCentroCusto", "", "DESCRICAO_CCUSTO", 122, 140, 294, true);
    ui::TScrollBox* insumos = pagina(*this, TSInsumos, "TSInsumos", "&9 Insumos");
    grdInsumos = grade(*this, insumos, dsProdutoInsumos, "grdInsumos", 8, 8, 820, 260);
    colunas(grdInsumos, {{"ITEM", "Item", 50}, {"COD_INSUMO", "Insumo", 110}, {"DESCRICAO", "Descrição", 250},
                         {"QUANTIDADE", "Quantidade", 90}, {"UNIDADE", "Unidade", 60}, {"ESTOQUEC", "Estoque", 80},
                         {"PERDA_PERCENTUAL", "Perda (%)", 80}});
}

// F5 in a code box runs the search of its register, F6 opens the register
// (an open window of it when there is one); F4 in a cost box opens the cost
// detail on it.
void TFormProdutos::ligarTeclas() {
    struct TTecla {
        ui::TDBEdit* Edit;
        void (TDMProdutos::*Pesquisa)();
        const TTela* (*Cadastro)();
    };
    for (const TTecla& t :
         {TTecla{edUnidade, &TDMProdutos::PesquisarUnidade, &ClasseFormUnidades},
          TTecla{edSecao, &TDMProdutos::PesquisarSecao, &ClasseFormSecoes},
          TTecla{edTributacao, &TDMProdutos::PesquisarTributacao, &ClasseFormTributacoes},
          TTecla{edFornecedor, &TDMProdutos::PesquisarFornecedor, &ClasseFormContatos},
          TTecla{edNCM, &TDMProdutos::PesquisarNCM, nullptr}, TTecla{edCEST, &TDMProdutos::PesquisarCEST, nullptr},
          TTecla{edBemPrincipal, &TDMProdutos::PesquisarBemPrincipal, &ClasseFormProdutos},
          TTecla{edConta, &TDMProdutos::PesquisarConta, [] { return ClasseFormDoMenu("ContasBancrias1"); }},
          TTecla{edCentroCusto, &TDMProdutos::PesquisarCentroCusto,
                 [] { return ClasseFormDoMenu("CentrosdeCusto1"); }},
          TTecla{edContaInventario, &TDMProdutos::PesquisarContaContabilInventario, nullptr},
          TTecla{edContaReceitas, &TDMProdutos::PesquisarContaContabilReceitas, nullptr},
          TTecla{edContaDespesas, &TDMProdutos::PesquisarContaContabilDespesas, nullptr}}) {
        auto pesquisa = t.Pesquisa;
        auto cadastro = t.Cadastro;
        t.Edit->OnKeyDown = [this, pesquisa, cadastro](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == ui::VK_F5) {
                k = 0;
                (DM().*pesquisa)();
            } else if (k == ui::VK_F6 && cadastro) {
                k = 0;
                const TFormRelacionado form(cadastro());
                if (form) MostrarFormCadastro(form.Classe, false);
            }
        };
    }
    // The grids' code columns: F5 searches, F6 opens the register (the
    // inputs a new product window).
    struct TTeclaGrade {
        ui::TDBGrid* Grade;
        std::vector<std::string> Colunas;
        std::function<void(const std::string&)> Pesquisa;
        const TTela* (*Cadastro)();
        bool NovaInstancia;
    };
    for (TTeclaGrade& t : std::vector<TTeclaGrade>{
             {grdTributacoes, {"TRIB_SAIDA", "TRIB_ENTRADA"},
              [this](const std::string& c) { DM().PesquisarTributacaoUF(c); }, &ClasseFormTributacoes, false},
             {grdUnidades, {"UNIDADE"}, [this](const std::string&) { DM().PesquisarUnidadeAdicional(); },
              &ClasseFormUnidades, false},
             {grdInsumos, {"COD_INSUMO", "DESCRICAO"}, [this](const std::string&) { DM().PesquisarInsumo(); },
              &ClasseFormProdutos, true}}) {
        ui::TDBGrid* g = t.Grade;
        t.Grade->OnKeyDown = [g, t](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            db::TField* f = g->SelectedField();
            if (!f || std::find(t.Colunas.begin(), t.Colunas.end(), f->FieldName()) == t.Colunas.end()) return;
            if (k == ui::VK_F5) {
                k = 0;
                t.Pesquisa(f->FieldName());
            } else if (k == ui::VK_F6) {
                k = 0;
                const TFormRelacionado form(t.Cadastro());
                if (form) MostrarFormCadastro(form.Classe, t.NovaInstancia);
            }
        };
    }
    for (ui::TDBEdit* e : {edPCompra, edDespOperacionais, edOutrasDespesas, edCustoVariavel})
        e->OnKeyDown = [this, e](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k != ui::VK_F4) return;
            k = 0;
            DM().MostrarDetalhamentoCustos(e->DataField());
        };
}

void TFormProdutos::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xNQUARV::FormCreate(Sender);
    TDMProdutos& dm = DM();
    DSReferencias.SetDataSet(&dm.TBReferencias);
    DSDescontos.SetDataSet(&dm.TBDescontos);
    dsFotoProduto.SetDataSet(&dm.dstFotoProduto);
    dsTributacaoEstado.SetDataSet(&dm.dstTributacaoEstado);
    dsTributacoes.SetDataSet(&dm.dstTributacoes);
    dsPromocao.SetDataSet(&dm.dstPromocao);
    dsUnidades.SetDataSet(&dm.dstUnidades);
    dsSeriacao.SetDataSet(&dm.dstSeriacao);
    dsProdutoAtivoImob.SetDataSet(&dm.dstProdutoAtivoImob);
    dsProdutoInsumos.SetDataSet(&dm.dstProdutoInsumos);
    dsServicoEspecifico.SetDataSet(&dm.dstServicoEspecifico);
    dsContabilidade.SetDataSet(&dm.dstContabilidade);
    DSMedia.SetDataSet(&dm.QyMedia);
    ligarComboCodigo(*this, cbCST_PIS, ListaCSTPISNotas(false, false), "PIS_CST");
    ligarComboCodigo(*this, cbCST_COFINS, ListaCSTCOFINSNotas(false, false), "COFINS_CST");
    ligarComboCodigo(*this, cbCSOSN, ListaCSOSNNotas(false), "CSOSN");
    GrdDetalhe->SetVisible(dm.OutrosPrecosHabilitados());
    ligarTeclas();
}

void TFormProdutos::AoEntrarEdicao() {
    PCEdicao->SetActivePageIndex(0);
    if (edCodigo->CanFocus() && !edCodigo->ReadOnly())
        edCodigo->SetFocus();
    else if (edDescricao->CanFocus())
        edDescricao->SetFocus();
}

void TFormProdutos::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xNQUARV::DSLocalDataChange(Sender, Field);
    if (!Field || Field->FieldName() == "TIPO") AtualizarTipoProduto();
    if (!Field && lbMediaVendas) lbMediaVendas->SetCaption("Média diária de vendas");
}

void TFormProdutos::AtualizarTipoProduto() {
    if (!FDM || !FDM->TabelaPrincipal.Active()) return;
    const int tipo = DM().GetTipoProduto();
    FMudandoTipo = true;
    cbTipo->SetItemIndex(tipo);
    FMudandoTipo = false;
    TSAtivoImobilizado->SetTabVisible(tipo == 8);
    TSInsumos->SetTabVisible(tipo == 3 || tipo == 4);
}

void TFormProdutos::BitBtn1Click(ui::TObject*) {
    std::string dias = std::to_string(LerConfiguracaoInt("produtos.dias_media_vendas", 30, false, DM().FBancoDados));
    if (!ui::InputQuery("Média de vendas", "Informe a quantidade de dias para média:", dias)) return;
    const int n = rtl::StrToIntDef(rtl::Trim(dias), 0);
    DM().CalcularMediaVendas(n);
    lbMediaVendas->SetCaption(rtl::Format("Média diária de vendas (últimos %d dias)", {n}));
}

void TFormProdutos::BtCarregarFotoClick(ui::TObject*) {
    ui::TOpenDialog dlg(this);
    dlg.Filter = "Imagem JPEG (*.jpg; *.jpeg)|*.jpg; *.jpeg";
    if (!dlg.Execute()) return;
    DM().CarregarFoto(dlg.FileName);
}

void TFormProdutos::btnImportarNFeClick(ui::TObject*) {
    ui::TOpenDialog dlg(this);
    dlg.Title = "Importar XML Emissor NFE 2.0 (Clientes)";
    dlg.Filter = "Arquivo XML (*.xml)|*.xml|Todos os arquivos (*.*)|*.*";
    dlg.AllowMultiSelect = true;
    if (!dlg.Execute()) return;
    std::string secao, fornecedor;
    if (!ui::InputQuery("Seção", "Informe o código da seção:", secao)) return;
    if (!ui::InputQuery("Fornecedor", "Informe o código do fornecedor:", fornecedor)) return;
    const std::vector<std::string> arquivos = dlg.Files.empty() ? std::vector<std::string>{dlg.FileName} : dlg.Files;
    int importados = 0;
    for (const std::string& arquivo : arquivos) {
        try {
            if (DM().ImportarProdutoXML(arquivo, rtl::StrToIntDef(rtl::Trim(secao), 0),
                                        rtl::StrToIntDef(rtl::Trim(fornecedor), 0)))
                ++importados;
        } catch (const std::exception& e) {
            if (DM().EmEdicao()) DM().Desistir();
            if (ui::MessageDlg(rtl::Format("Ocorreu um erro ao carregar o arquivo %s\r\rMensagem: %s\r\rContinuar "
                                           "para o próximo arquivo?",
                                           {arquivo, std::string(e.what())}),
                               ui::mtError, ui::mbYesNo) != ui::mrYes)
                return;
        }
    }
    ui::ShowMessage(rtl::Format("Importação concluída. %d registros importados", {importados}));
}

const TTela* ClasseFormProdutos() { return ClasseFormDoMenu("ProdutosServios1"); }

}  // namespace quarv
