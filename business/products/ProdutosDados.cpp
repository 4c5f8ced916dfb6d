/*
 * Keeps a product and its companion tables as one record that is opened, edited and saved
 * together. The constructor defines the fields and the SQL of each data set, and the settings are
 * read later, once there is a database. Moving to a product reopens its companions by code, while
 * a new record opens them empty and puts most of the single-row ones in insert. On saving, missing
 * registers are refused first, then companions that do not apply are removed, and the barcode
 * kinds of the units are written in the same transaction. The companions share TRLocal with cached
 * updates, while the histories read through a separate read-only transaction.
 */
#include "business/products/ProdutosDados.h"
#include "business/products/ProdutosConfig.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "business/products/CustosProduto.h"
#include "business/products/TiposProduto.h"
#include "common/AcessoDados.h"
#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/DadosMCadastroQUARV.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Gtin.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Jpeg.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;
using rtl::Currency;

namespace {

// The holder is a static inside the function, so it is built on first use and is ready even if
// another unit registers its handler during start-up.
TAutorizacaoProduto& autorizacaoRegistrada() {
    static TAutorizacaoProduto a;
    return a;
}

// The "Autorização" dialog for one operation.
int autorizarPorDialogo(const std::string& Descricao, const std::string& Captura, TUsuario& Autorizador) {
    // The result is the code of the user who authorised, or 0 when the dialog was refused; the
    // callers take anything below 1 as a refusal.
    TPedidoDialogoAutorizacao pedido;
    pedido.Info = Descricao;
    pedido.Captura = Captura;
    return DialogoAutorizacao(pedido, Autorizador) ? Autorizador.Codigo : 0;
}


// Tamanho is the length of a text column and the number of decimals of an ftBCD one, and it stays
// 0 for the types that need neither. Rotulo does more than label the field: definirCampos looks at
// its ending to choose the display format.
struct TColuna {
    const char* Nome;
    TFieldType Tipo;
    int Tamanho;
    const char* Rotulo;
    int Tag;
};

// The PRODUTOS columns the module reads; those after the first block are
// kept by the database and never written.
const TColuna ColunasProduto[] = {
    {"CODIGO", TFieldType::ftString, 16, "Código", 1},
    {"DESCRICAO", TFieldType::ftString, 60, "Descrição", 0},
    {"PVISTA", TFieldType::ftBCD, 4, "Preço à vista R$", 0},
    {"LOCACAO", TFieldType::ftString, 20, "Locação", -1},
    {"SECAO", TFieldType::ftInteger, 0, "Código da seção", -1},
    {"CODIGO_BARRAS", TFieldType::ftString, 20, "Código de barras", 0},
    {"TIPO", TFieldType::ftInteger, 0, "Tipo", 0},
    {"SITUACAO", TFieldType::ftFixedChar, 1, "Situação", 0},
    {"UNIDADE", TFieldType::ftString, 6, "Unidade", 0},
    {"FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator unitário", 0},
    {"TAMANHO", TFieldType::ftString, 3, "Tamanho", -1},
    {"EMBALAGEM", TFieldType::ftString, 10, "Embalagem", -1},
    {"MARCA", TFieldType::ftInteger, 0, "Marca", -1},
    {"MODELO", TFieldType::ftString, 15, "Modelo", 0},
    {"COR", TFieldType::ftString, 40, "Cor", 0},
    {"FORNECEDOR_CUSTO", TFieldType::ftInteger, 0, "Código do fornecedor", 0},
    {"DATA_CUSTO", TFieldType::ftDate, 0, "Data de aquisição/custo", 0},
    {"PCOMPRA", TFieldType::ftBCD, 4, "Preço de compra R$", 0},
    {"IMPOSTOS", TFieldType::ftBCD, 4, "Impostos R$", 0},
    {"FRETE", TFieldType::ftBCD, 4, "Frete R$", 0},
    {"OUTROS", TFieldType::ftBCD, 4, "Outros custos R$", 0},
    {"DESCONTO", TFieldType::ftBCD, 4, "Desconto R$", 0},
    {"DESP_OPERACIONAIS", TFieldType::ftFloat, 0, "Despesas operacionais", 0},
    {"OUTRAS_DESPESAS", TFieldType::ftFloat, 0, "Outras despesas", 0},
    {"CUSTO_VARIAVEL", TFieldType::ftFloat, 0, "Custo variável", 0},
    {"OBSERVACOES", TFieldType::ftMemo, 0, "Observações", -1},
    {"PESOLIQ", TFieldType::ftFloat, 0, "Peso líquido", -1},
    {"PESOBRUTO", TFieldType::ftFloat, 0, "Peso bruto", -1},
    {"ESTOQUEMIN", TFieldType::ftBCD, 4, "Estoque mínimo", 0},
    {"ESTOQUEMAX", TFieldType::ftBCD, 4, "Estoque máximo", 0},
    {"MLC", TFieldType::ftFloat, 0, "MLC", 0},
    {"MLV", TFieldType::ftFloat, 0, "MLV", 0},
    {"MLL", TFieldType::ftFloat, 0, "MLL", 0},
    {"IPI_CST", TFieldType::ftFixedChar, 2, "CST IPI", 0},
    {"IPI", TFieldType::ftFloat, 0, "IPI", 0},
    {"IPI_COD_ENQ", TFieldType::ftFixedChar, 3, "Código de enquadramento do IPI", 0},
    {"CEFEM", TFieldType::ftFloat, 0, "CFEM", 0},
    {"PIS_CST", TFieldType::ftFixedChar, 2, "CST PIS", 0},
    {"PIS_ALIQUOTA", TFieldType::ftBCD, 4, "Alíquota PIS", 0},
    {"PIS_NATUREZA_RECEITA", TFieldType::ftFixedChar, 3, "Natureza da receita PIS", 0},
    {"COFINS_CST", TFieldType::ftFixedChar, 2, "CST COFINS", 0},
    {"COFINS_ALIQUOTA", TFieldType::ftBCD, 4, "Alíquota COFINS", 0},
    {"COFINS_NATUREZA_RECEITA", TFieldType::ftFixedChar, 3, "Natureza da receita COFINS", 0},
    {"CSOSN", TFieldType::ftInteger, 0, "CSOSN", 0},
    {"CARGA_TRIBUTARIA", TFieldType::ftBCD, 4, "Carga tributária", 0},
    {"NCM", TFieldType::ftFixedChar, 8, "NCM", 0},
    {"EX_IPI", TFieldType::ftFixedChar, 3, "EX IPI", 0},
    {"NBS", TFieldType::ftFixedChar, 9, "NBS", 0},
    {"CEST", TFieldType::ftFixedChar, 7, "CEST", 0},
    {"GENERO", TFieldType::ftInteger, 0, "Gênero", 0},
    {"LST", TFieldType::ftInteger, 0, "LST", 0},
    {"FABRICANTE", TFieldType::ftInteger, 0, "Fabricante", 0},
    {"COD_FABRICANTE", TFieldType::ftString, 60, "Código do fabricante", 0},
    {"TIPO_ESCALA", TFieldType::ftInteger, 0, "Tipo de escala", 0},
    {"APLICACAO", TFieldType::ftString, 20, "Aplicação", -1},
    {"COLECAO", TFieldType::ftString, 30, "Coleção", -1},
    {"VALIDADE", TFieldType::ftInteger, 0, "Validade", 0},
    {"COMISSAO", TFieldType::ftFloat, 0, "Comissão à vista", 0},
    {"COMISSAOP", TFieldType::ftFloat, 0, "Comissão a prazo", 0},
    {"USAR_BC_COMISSAO", TFieldType::ftInteger, 0, "Usar base de cálculo para comissão", 0},
    {"BASECALC_COMISSAO", TFieldType::ftBCD, 2, "Base de cálculo para comissão", 0},
    {"FRACIONADO", TFieldType::ftFixedChar, 1, "Permite quantidade fracionada?", 0},
    {"REL_FISICO", TFieldType::ftInteger, 0, "Incluir no relatório físico?", 0},
    {"SERIACAO", TFieldType::ftInteger, 0, "Seriação", 0},
    {"SERVICO_PERIODICO", TFieldType::ftInteger, 0, "Serviço periódico", 0},
    {"SERVICO_PERIODICIDADE", TFieldType::ftFloat, 0, "Periodicidade", 0},
    {"AGROTOXICO", TFieldType::ftInteger, 0, "Agrotóxico", 0},
    {"VACINA", TFieldType::ftInteger, 0, "Vacina", 0},
    {"INFORMACOES_ADICIONAIS", TFieldType::ftMemo, 0, "Informações adicionais", -1},
    {"TIPO_CODBARRA", TFieldType::ftInteger, 0, "Tipo do código de barras", 0},
};
// Kept by the database: read, never written.
const TColuna ColunasDoBanco[] = {
    {"ESTOQUEC", TFieldType::ftBCD, 4, "Estoque", 0},
    {"PCUSTOR", TFieldType::ftBCD, 4, "Custo de reposição R$", 0},
    {"PCUSTOG", TFieldType::ftBCD, 4, "Custo gerencial R$", 0},
    {"DATAULTCOMPRA", TFieldType::ftDate, 0, "Última compra", 0},
    {"DATAULTVENDA", TFieldType::ftDate, 0, "Última venda", 0},
    {"EM_OS", TFieldType::ftInteger, 0, "Em OS?", 0},
};
// Joined: descriptions, the company-state rule, the special-kind flags.
const TColuna ColunasJuntadas[] = {
    {"LISTA_REFERENCIA", TFieldType::ftString, 100, "Referências", 0},
    {"DESCSECAO", TFieldType::ftString, 40, "Seção", 0},
    {"DESCUNIDADE", TFieldType::ftString, 40, "Descrição da unidade", 0},
    {"DESCMARCA", TFieldType::ftString, 30, "Descrição da marca", 0},
    {"NOME_FORNECEDOR", TFieldType::ftString, 120, "Fornecedor", 0},
    {"DESCRICAO_GENERO", TFieldType::ftString, 300, "Descrição do gênero", 0},
    {"NOME_FABRICANTE", TFieldType::ftString, 120, "Nome do fabricante", 0},
    {"TRIB_SAIDA", TFieldType::ftInteger, 0, "Tributação", 0},
    {"ICMS_CST", TFieldType::ftString, 3, "CST ICMS", 0},
    {"ICMS", TFieldType::ftBCD, 4, "ICMS", 0},
    {"FCP", TFieldType::ftBCD, 4, "FCP", 0},
    {"ICMS_ST", TFieldType::ftBCD, 4, "ICMS ST", 0},
    {"ISS", TFieldType::ftBCD, 4, "ISS", 0},
    {"ISENTO_832_98", TFieldType::ftInteger, 0, "Isento 832/98", 0},
    {"ALIQUOTA_PIS", TFieldType::ftBCD, 4, "PIS", 0},
    {"ALIQUOTA_COFINS", TFieldType::ftBCD, 4, "COFINS", 0},
    {"COMBUSTIVEL", TFieldType::ftInteger, 0, "Combustível", 0},
    {"VEICULO", TFieldType::ftInteger, 0, "Veículo", 0},
    {"ARMAMENTO", TFieldType::ftInteger, 0, "Armamento", 0},
    {"MEDICAMENTO", TFieldType::ftInteger, 0, "Medicamento", 0},
    {"PAPEL_IMUNE", TFieldType::ftInteger, 0, "Papel imune", 0},
};
// Joined from the special-kind companions: the column, its source.
struct TColunaEspecial {
    // Nome is the alias the select gives the column and Origem is the real column behind it. They
    // differ where a plain name would clash: VE.TIPO is read as TIPO_VEICULO, because TIPO already
    // belongs to the product.
    TColuna Coluna;
    const char* Origem;
};
// This list feeds both definirCampos and GetSQLPrincipal, so one new entry adds the field and its
// select column together. The table alias in Origem must be one of those joined in
// GetSQLPrincipal.
const TColunaEspecial ColunasEspeciais[] = {
    {{"CODIGO_ANP", TFieldType::ftString, 9, "Código ANP", 0}, "CB.CODIGO_ANP"},
    {{"MIX_GN", TFieldType::ftFloat, 0, "Mistura GN", 0}, "CB.MIX_GN"},
    {{"PGLP", TFieldType::ftFloat, 0, "GLP", 0}, "CB.PGLP"},
    {{"PGNN", TFieldType::ftFloat, 0, "GN nacional", 0}, "CB.PGNN"},
    {{"PGNI", TFieldType::ftFloat, 0, "GN importado", 0}, "CB.PGNI"},
    {{"VALOR_PARTIDA", TFieldType::ftBCD, 4, "Valor de partida", 0}, "CB.VALOR_PARTIDA"},
    {{"CODIF", TFieldType::ftString, 21, "CODIF", 0}, "CB.CODIF"},
    {{"PBIO", TFieldType::ftFloat, 0, "Biodiesel", 0}, "CB.PBIO"},
    {{"CLASSE_TOXICOLOGICA", TFieldType::ftString, 30, "Classe toxicológica", 0}, "AG.CLASSE_TOXICOLOGICA"},
    {{"TOXIDADE", TFieldType::ftString, 30, "Toxidade", 0}, "AG.TOXIDADE"},
    {{"CARENCIA", TFieldType::ftString, 30, "Carência", 0}, "AG.CARENCIA"},
    {{"TIPO_VEICULO", TFieldType::ftInteger, 0, "Tipo do veículo", 0}, "VE.TIPO"},
    {{"CODIGO_COR", TFieldType::ftString, 4, "Código da cor", 0}, "VE.CODIGO_COR"},
    {{"COR_VEICULO", TFieldType::ftString, 40, "Cor do veículo", 0}, "VE.COR"},
    {{"POTENCIA", TFieldType::ftString, 4, "Potência", 0}, "VE.POTENCIA"},
    {{"CM3", TFieldType::ftString, 4, "Cilindradas", 0}, "VE.CM3"},
    {{"TIPO_COMBUSTIVEL", TFieldType::ftInteger, 0, "Tipo de combustível", 0}, "VE.TIPO_COMBUSTIVEL"},
    {{"CMKG", TFieldType::ftString, 9, "Capacidade máxima de tração", 0}, "VE.CMKG"},
    {{"DIST_EIXOS", TFieldType::ftString, 4, "Distância entre eixos", 0}, "VE.DIST_EIXOS"},
    {{"ESPECIE_VEICULO", TFieldType::ftInteger, 0, "Espécie do veículo", 0}, "VE.ESPECIE"},
    {{"CONDICAO_VIN", TFieldType::ftFixedChar, 1, "Condição do VIN", 0}, "VE.CONDICAO_VIN"},
    {{"CONDICAO_VEICULO", TFieldType::ftInteger, 0, "Condição do veículo", 0}, "VE.CONDICAO"},
    {{"CODIGO_MARCA_MODELO", TFieldType::ftInteger, 0, "Código marca/modelo", 0}, "VE.CODIGO_MARCA_MODELO"},
    {{"TIPO_ARMAMENTO", TFieldType::ftInteger, 0, "Tipo do armamento", 0}, "AR.TIPO"},
    {{"DESCRICAO_ARMAMENTO", TFieldType::ftString, 256, "Descrição do armamento", 0}, "AR.DESCRICAO"},
    {{"VALOR_PMC", TFieldType::ftBCD, 2, "Preço máximo ao consumidor", 0}, "ME.VALOR_PMC"},
    {{"RECOPI", TFieldType::ftString, 20, "RECOPI", 0}, "PA.RECOPI"},
};

// The price table rows, the cost breakdowns and the other companions with
// the columns their update statements write.
const std::vector<std::string> ColunasAquisicao = {"ICMS_ST",  "ICMS_DIFAL", "ICMS_DESON", "IPI",      "DESCONTO",
                                                   "FRETE",    "SEGURO",     "DESPESAS",   "OUTROS",   "ICMS_CRED",
                                                   "IPI_CRED", "PIS_CRED",   "COFINS_CRED"};
// The names must be real columns of PRODUTO_CUSTO_VARIAVEL, since the fields, the select and the
// update statements are all built from this list.
const std::vector<std::string> ColunasVariavel = {"ICMS", "IPI",  "PIS",    "COFINS",   "SIMPLES",     "IR",
                                                  "CSLL", "INSS", "ISSQN",  "COMISSAO", "OPERACIONAL", "OUTROS"};

// Turns a reading that answers through an output argument into a returned value, so a text setting
// can be used inside an expression.
std::string lerTexto(const std::string& chave, const std::string& padrao, db::TIBDatabase* bd) {
    std::string v;
    LerConfiguracao(chave, padrao, false, v, bd);
    return v;
}

}  // namespace

// A module copies the registered handler when it is created, so a later registration does not
// reach modules already open. AutorizarProdutos asks for the handler at each call and sees the new
// one at once.
void RegistrarAutorizacaoProdutos(TAutorizacaoProduto Autorizacao) { autorizacaoRegistrada() = std::move(Autorizacao); }
// The logged-in user is tried first, and the authorisation is asked only if that user fails the
// criterion. The authoriser must meet the same criterion, so a valid login alone is not enough.
// When the answer is false the message has already been shown, and the caller need not repeat it.
bool AutorizarProdutos(const std::string& Descricao, const std::function<bool(const TUsuario&)>& Criterio) {
    if (Criterio(Usuario)) return true;
    TUsuario autorizador;
    if (AutorizacaoProdutos()(Descricao, std::string(), autorizador) >= 1 && Criterio(autorizador)) return true;
    ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
    return false;
}

// With nothing registered the dialog takes its place, so the caller receives something it can call
// without testing it first.
TAutorizacaoProduto AutorizacaoProdutos() {
    return autorizacaoRegistrada() ? autorizacaoRegistrada() : TAutorizacaoProduto(autorizarPorDialogo);
}

namespace {
// The list holds plain pointers and owns nothing; the constructor adds a module and the destructor
// takes it out.
std::vector<TDMProdutos*>& modulosAbertos() {
    static std::vector<TDMProdutos*> m;
    return m;
}
}  // namespace

// ---- Creation ----------------------------------------------------------------

TDMProdutos::TDMProdutos(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool SemConsultaProdutos,
                         bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno),
      FConfig(std::make_unique<TConfig>()),
      FSemConsultaProdutos(SemConsultaProdutos) {
    SetName("DMProdutos");
    // The handler is copied into the module here, which lets it be replaced for this one module
    // without touching the registered one.
    Autorizacao = AutorizacaoProdutos();
    definirCampos();
    definirCompanheiros();
    ligarRegras();
    ligarBuscas();
    ligarEspeciais();
    // Listing the module is the last step. If a definition above throws, the destructor does not
    // run, and a pointer added earlier would stay in the list with no object behind it.
    modulosAbertos().push_back(this);
}

// This is the live list, not a copy, so a caller that creates or frees a module while looping over
// it would invalidate its own loop.
const std::vector<TDMProdutos*>& TDMProdutos::Abertos() { return modulosAbertos(); }

// Without this, Abertos would go on handing out a pointer to a module that no longer exists.
TDMProdutos::~TDMProdutos() { std::erase(modulosAbertos(), this); }

// Creates the main fields from the column lists and gathers in gravadas the names that the update
// statements may write. Only ColunasProduto goes into gravadas; the columns kept by the database
// and the joined ones become fields but stay out of the writes.
void TDMProdutos::definirCampos() {
    db::TIBDataSet& t = TabelaPrincipal;
    std::vector<std::string> gravadas;
    // Money is shown as money ("4,50", "1.234,50"; a fourth decimal where
    // the price has one), in the window and on the labels that print it.
    auto moeda = [](TField* f, const TColuna& c) {
        // The ending of the label is the switch: "Preço de compra R$" gets the money format and
        // "Estoque mínimo" does not, though both are ftBCD with four decimals. Changing the end of
        // a label therefore changes how its value is shown.
        if (std::string_view(c.Rotulo).ends_with("R$")) f->DisplayFormat = ",0.00##";
    };
    for (const TColuna& c : ColunasProduto) {
        TField* f = AdicionarCampo(t, c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Tag);
        // The alias of the main select goes with the name, because columns such as CODIGO,
        // DESCRICAO or TIPO exist in several of the joined tables and would be ambiguous alone.
        f->Origin = std::string("PR.") + c.Nome;
        moeda(f, c);
        gravadas.push_back(c.Nome);
    }
    // The same steps as above except for gravadas: writing these columns back would overwrite,
    // with the values read earlier, what the database has worked out since.
    for (const TColuna& c : ColunasDoBanco) {
        TField* f = AdicionarCampo(t, c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Tag);
        f->Origin = std::string("PR.") + c.Nome;
        moeda(f, c);
    }
    for (const TColuna& c : ColunasJuntadas) AdicionarCampo(t, c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Tag);
    for (const TColunaEspecial& e : ColunasEspeciais) {
        const TColuna& c = e.Coluna;
        AdicionarCampo(t, c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Tag)->Origin = e.Origem;
    }
    // DESCSECAO and the names below are aliases of the select, and SQL does not accept an alias in
    // a where clause. The origin gives the real column for conditions.
    t.FieldByName("DESCSECAO")->Origin = "SE.DESCRICAO";
    t.FieldByName("DESCUNIDADE")->Origin = "UN.DESCRICAO";
    t.FieldByName("DESCMARCA")->Origin = "MA.DESCRICAO";
    t.FieldByName("NOME_FORNECEDOR")->Origin = "FO.NOME_RAZAOSOCIAL";
    t.FieldByName("NOME_FABRICANTE")->Origin = "FA.NOME_RAZAOSOCIAL";
    // The column shown is a joined list cut at 100 characters, so a search in it could miss a
    // reference. This expression looks in REFERENCIAS itself, with %DadosPesquisa% as the place
    // for the search condition.
    t.FieldByName("LISTA_REFERENCIA")->Origin =
        "EXISTS(SELECT REFERENCIA FROM REFERENCIAS WHERe PRODUTO = PR.CODIGO AND REFERENCIA %DadosPesquisa%)";
    // A null in one of these is refused when the record is posted. PostarDataSets runs earlier and
    // explains the case in which the register behind the field is still empty.
    for (const char* n : {"CODIGO", "SECAO", "UNIDADE", "FATOR_UNIDADE", "FORNECEDOR_CUSTO"})
        t.FieldByName(n)->Required = true;
    // These fields exist in memory only: they are in neither the select nor the list of written
    // columns.
    for (const char* n : {"PIMPOSTOS", "PFRETE", "POUTROS", "PDESCONTO", "CARGA_TRIBUTARIA2"})
        t.AddField(n, TFieldType::ftFloat, 0, db::TFieldKind::fkCalculated);
    t.AddField("VALOR_TRIBUTOS", TFieldType::ftCurrency, 0, db::TFieldKind::fkCalculated);
    t.AddField("REFERENCIA", TFieldType::ftString, 13, db::TFieldKind::fkCalculated);
    // CODIGO is the key, so an update or delete finds its row by the code as it was read.
    DefinirSQLAtualizacao(t, "PRODUTOS", gravadas, {"CODIGO"});
    t.GeneratorField.Generator = "GEN_PRODUTOS_CODIGO";
    t.GeneratorField.Field = "CODIGO";
    // The code is drawn when the record starts, not when it is posted, because the companions of
    // the new product are opened by that code straight away. An abandoned record leaves a gap in
    // the numbering, since a generator does not go back.
    t.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;

    // Prices per price table.
    db::TIBDataSet& p = TabelaDetalhe;
    AdicionarCampo(p, "PRODUTO", TFieldType::ftString, 16, "Produto", 1);
    // Price table 1 is shown as 00001.
    AdicionarCampo(p, "PRECO", TFieldType::ftInteger, 0, "Preço", 1)->DisplayFormat = "00000";
    AdicionarCampo(p, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
    AdicionarCampo(p, "VALOR", TFieldType::ftBCD, 4, "Valor R$");
    AdicionarCampo(p, "MLC", TFieldType::ftFloat, 0, "MLC");
    AdicionarCampo(p, "MLV", TFieldType::ftFloat, 0, "MLV");
    AdicionarCampo(p, "MLL", TFieldType::ftFloat, 0, "MLL");
    // Rows whose price table has a situation other than the one asked for are left out, and a null
    // situation counts as 0. The description comes from PRECOS and is therefore not among the
    // written columns below.
    p.SelectSQL().SetText(
        "select PP.PRODUTO, PP.PRECO, P.DESCRICAO, PP.VALOR, PP.MLC, PP.MLV, PP.MLL\nfrom PRODUTOS_PRECOS PP\n"
        "inner join PRECOS P on (P.CODIGO = PP.PRECO)\n"
        "where PP.PRODUTO = :CODIGO and coalesce(P.SITUACAO, 0) = :SITUACAO\norder by PP.PRECO");
    // The last text rereads one row after it is written. It is keyed by product and price table,
    // where the list above is keyed by the product alone, and it brings the joined description
    // back.
    DefinirSQLAtualizacao(p, "PRODUTOS_PRECOS", {"PRODUTO", "PRECO", "VALOR", "MLC", "MLV", "MLL"},
                          {"PRODUTO", "PRECO"},
                          "select PP.PRODUTO, PP.PRECO, P.DESCRICAO, PP.VALOR, PP.MLC, PP.MLV, PP.MLL from "
                          "PRODUTOS_PRECOS PP inner join PRECOS P on (P.CODIGO = PP.PRECO) where PP.PRODUTO = "
                          ":PRODUTO and PP.PRECO = :PRECO");
}

// The base step comes first because it puts the companions on their transaction with cached
// updates; the others then fill in fields and SQL.
void TDMProdutos::definirCompanheiros() {
    definirCompanheirosBase();
    definirPromocoes();
    definirTributacaoEstado();
    definirCompanheirosUnicos();
    definirUnidadesCustos();
    definirHistoricos();
}

// The companions' transaction and names; references, quantity discounts and photos.
void TDMProdutos::definirCompanheirosBase() {
    // Cached updates keep the edits of the companions in memory until the save applies them, and
    // the shared transaction lets them be confirmed or undone with the product. A new companion
    // must be added here, and also in GetDataSets.
    for (db::TIBDataSet* d :
         {&TBReferencias, &TBDescontos, &dstImagem, &dstFotoProduto, &dstPromocao, &dstTributacaoEstado,
          &dstTributacoes, &dstProdutoAgrotoxico, &dstProdutoVeiculo, &dstSeriacao, &dstProdutoAtivoImob,
          &dstProdutoArmamento, &dstProdutoMedicamento, &dstProdutoCombustivel, &dstProdutoPapelImune,
          &dstProdutoInsumos, &dstUnidades, &dstContabilidade, &dstCustoReposicao, &dstCustoVariavel,
          &dstServicoEspecifico}) {
        d->SetTransaction(&TRLocal);
        d->SetCachedUpdates(true);
    }
    struct TNome {
        db::TIBDataSet* d;
        const char* n;
    };
    for (const TNome& n : std::initializer_list<TNome>{
             {&TBReferencias, "TBReferencias"},       {&TBDescontos, "TBDescontos"},
             {&dstImagem, "dstImagem"},               {&dstFotoProduto, "dstFotoProduto"},
             {&dstPromocao, "dstPromocao"},           {&dstTributacaoEstado, "dstTributacaoEstado"},
             {&dstTributacoes, "dstTributacoes"},     {&dstProdutoAgrotoxico, "dstProdutoAgrotoxico"},
             {&dstProdutoVeiculo, "dstProdutoVeiculo"}, {&dstSeriacao, "dstSeriacao"},
             {&dstProdutoAtivoImob, "dstProdutoAtivoImob"}, {&dstProdutoArmamento, "dstProdutoArmamento"},
             {&dstProdutoMedicamento, "dstProdutoMedicamento"}, {&dstProdutoCombustivel, "dstProdutoCombustivel"},
             {&dstProdutoPapelImune, "dstProdutoPapelImune"}, {&dstProdutoInsumos, "dstProdutoInsumos"},
             {&dstUnidades, "dstUnidades"},           {&dstContabilidade, "dstContabilidade"},
             {&dstCustoReposicao, "dstCustoReposicao"}, {&dstCustoVariavel, "dstCustoVariavel"},
             {&dstServicoEspecifico, "dstServicoEspecifico"}})
        n.d->Name = n.n;

    AdicionarCampo(TBReferencias, "PRODUTO", TFieldType::ftString, 16, "Produto", 1);
    AdicionarCampo(TBReferencias, "REFERENCIA", TFieldType::ftString, 13, "Referência", 1);
    // 1 while the reference is a provisional automatic one (not stored).
    AdicionarCampo(TBReferencias, "FLAG_AUTOMATICO", TFieldType::ftInteger, 0, "Automática");
    // A stored reference reads FLAG_AUTOMATICO as the constant 0, so a 1 can only come from a row
    // made in memory. The flag is not a column of the table and is left out of the statements
    // below.
    TBReferencias.SelectSQL().SetText(
        "select PRODUTO, REFERENCIA, 0 FLAG_AUTOMATICO from REFERENCIAS where PRODUTO = :CODIGO order by REFERENCIA");
    // Both columns form the key, so the same reference may belong to two products but not twice to
    // one. Changing a reference relies on the old values to find the row.
    DefinirSQLAtualizacao(TBReferencias, "REFERENCIAS", {"PRODUTO", "REFERENCIA"}, {"PRODUTO", "REFERENCIA"});

    AdicionarCampo(TBDescontos, "PRODUTO", TFieldType::ftString, 16, "Produto", 1);
    AdicionarCampo(TBDescontos, "QUANT", TFieldType::ftBCD, 4, "Quant. Base", 1);
    AdicionarCampo(TBDescontos, "PDESCONTO", TFieldType::ftFloat, 0, "Desconto (%)");
    TBDescontos.SelectSQL().SetText(
        "select PRODUTO, QUANT, PDESCONTO from DESCONTOS where PRODUTO = :CODIGO order by QUANT");
    // Product and base quantity form the key, so a product has at most one discount for each
    // quantity.
    DefinirSQLAtualizacao(TBDescontos, "DESCONTOS", {"PRODUTO", "QUANT", "PDESCONTO"}, {"PRODUTO", "QUANT"});

    // Two data sets share the photos: this one handles the images whose ids the select returns,
    // and dstFotoProduto handles the rows that link them to the product.
    DefinirImagens(dstImagem, "select IMAGEM_ID from FOTO_PRODUTO where PRODUTO = :CODIGO");
    AdicionarCampo(dstFotoProduto, "PRODUTO", TFieldType::ftString, 16, "Produto", 1);
    AdicionarCampo(dstFotoProduto, "ITEM", TFieldType::ftInteger, 0, "Item", 1);
    AdicionarCampo(dstFotoProduto, "IMAGEM_ID", TFieldType::ftInteger, 0, "Imagem");
    AdicionarCampo(dstFotoProduto, "IMAGEM", TFieldType::ftBlob, 0, "Foto");
    // The left join keeps a photo row in the list even when its image is not found, with an empty
    // picture.
    dstFotoProduto.SelectSQL().SetText(
        "select FP.PRODUTO, FP.ITEM, FP.IMAGEM_ID, IM.IMAGEM from FOTO_PRODUTO FP\n"
        "left join IMAGEM IM on (IM.ID = FP.IMAGEM_ID)\nwhere FP.PRODUTO = :CODIGO order by FP.ITEM");
    // Only the link is written through this data set; IMAGEM is read by the join and stays out of
    // the column list.
    DefinirSQLAtualizacao(dstFotoProduto, "FOTO_PRODUTO", {"PRODUTO", "ITEM", "IMAGEM_ID"}, {"PRODUTO", "ITEM"},
                          "select FP.PRODUTO, FP.ITEM, FP.IMAGEM_ID, IM.IMAGEM from FOTO_PRODUTO FP left join "
                          "IMAGEM IM on (IM.ID = FP.IMAGEM_ID) where FP.PRODUTO = :PRODUTO and FP.ITEM = :ITEM");
}

void TDMProdutos::definirPromocoes() {
    db::TIBDataSet& pr = dstPromocao;
    AdicionarCampo(pr, "CODIGO", TFieldType::ftString, 16, "Código do Produto", 1);
    AdicionarCampo(pr, "NIVEL", TFieldType::ftInteger, 0, "Nível", 1);
    AdicionarCampo(pr, "TIPO", TFieldType::ftFixedChar, 1, "Tipo");
    for (const char* n : {"PROMG", "PROMV", "PROMP"})
        AdicionarCampo(pr, n, TFieldType::ftFloat, 0, n)->DisplayFormat = ",0.###%";
    pr.FieldByName("PROMG")->SetDisplayLabel("Prom. Geral %");
    pr.FieldByName("PROMV")->SetDisplayLabel("Prom. à Vista %");
    pr.FieldByName("PROMP")->SetDisplayLabel("Prom. a Prazo");
    AdicionarCampo(pr, "VALOR_PROMG", TFieldType::ftBCD, 4, "Prom. Geral R$");
    AdicionarCampo(pr, "VALOR_PROMV", TFieldType::ftBCD, 4, "Prom. á Vista R$");
    AdicionarCampo(pr, "VALOR_PROMP", TFieldType::ftBCD, 4, "Prom. a Prazo");
    AdicionarCampo(pr, "DATAHORA_INICIO", TFieldType::ftDateTime, 0, "Data/Hora Início");
    AdicionarCampo(pr, "DATAHORA_FIM", TFieldType::ftDateTime, 0, "Data/Hora Fim");
    AdicionarCampo(pr, "HORA_INICIO", TFieldType::ftTime, 0, "Hora início")->EditMask = "!90:00;1;_";
    AdicionarCampo(pr, "HORA_FIM", TFieldType::ftTime, 0, "Hora fim")->EditMask = "!90:00;1;_";
    // The promotional prices are worked out by the query from the stored cash price: 50,00 with
    // 10% off gives 50 * (1 - 0,10) = 45,00. A price still being edited does not count until it is
    // saved. The exponent in 100e0 makes the division floating, so the percentage keeps its
    // decimals. HORA_INICIO and HORA_FIM are cut from the full date and time.
    const std::string selPromocao =
        "select PP.CODIGO, PP.NIVEL, PP.TIPO, PP.PROMG, PP.PROMV, PP.PROMP,\n"
        "  cast(PR.PVISTA * (1 - PP.PROMG / 100e0) as decimal(15,4)) VALOR_PROMG,\n"
        "  cast(PR.PVISTA * (1 - PP.PROMV / 100e0) as decimal(15,4)) VALOR_PROMV,\n"
        "  cast(PR.PVISTA * (1 - PP.PROMP / 100e0) as decimal(15,4)) VALOR_PROMP,\n"
        "  PP.DATAHORA_INICIO, PP.DATAHORA_FIM, cast(PP.DATAHORA_INICIO as time) HORA_INICIO,\n"
        "  cast(PP.DATAHORA_FIM as time) HORA_FIM\nfrom PRODUTOS_PROMOCAO PP\n"
        "left join PRODUTOS PR on (PR.CODIGO = PP.CODIGO)\n";
    pr.SelectSQL().SetText(selPromocao + "where PP.CODIGO = :CODIGO order by PP.NIVEL");
    // The calculated prices and the two separate times are left out of the writes, so a changed
    // time reaches the table only through DATAHORA_INICIO or DATAHORA_FIM.
    DefinirSQLAtualizacao(pr, "PRODUTOS_PROMOCAO",
                          {"CODIGO", "NIVEL", "TIPO", "PROMG", "PROMV", "PROMP", "DATAHORA_INICIO", "DATAHORA_FIM"},
                          {"CODIGO", "NIVEL"}, selPromocao + "where PP.CODIGO = :CODIGO and PP.NIVEL = :NIVEL");
}

// Sets up two views of PRODUTOS_TRIBUTACOES: dstTributacaoEstado holds the one row of the
// company's state and dstTributacoes lists the rows of every state of the product. Both can write
// the same row, which is why their inserts accept a row that already exists.
void TDMProdutos::definirTributacaoEstado() {
    // The company-state taxation: its insert writes the exit rule as the
    // entry rule too; its update leaves the entry rule alone.
    db::TIBDataSet& te = dstTributacaoEstado;
    AdicionarCampo(te, "PRODUTO", TFieldType::ftString, 16, "Produto", 1);
    AdicionarCampo(te, "UF", TFieldType::ftFixedChar, 2, "UF", 1);
    AdicionarCampo(te, "TRIB_SAIDA", TFieldType::ftInteger, 0, "Tributação");
    AdicionarCampo(te, "ALIQ_INTERNA", TFieldType::ftBCD, 4, "ICMS Destino");
    AdicionarCampo(te, "REDUCAO_BC_INTERNA", TFieldType::ftFloat, 0, "Redução BC Destino");
    for (const char* n : {"ICMS", "ISS", "FCP", "ALIQUOTA", "ALIQUOTA_ST", "FCP_ST"})
        AdicionarCampo(te, n, TFieldType::ftBCD, 4, n);
    AdicionarCampo(te, "ICMS_REDUCAO_BC", TFieldType::ftFloat, 0, "Redução BC");
    AdicionarCampo(te, "DESCRICAO", TFieldType::ftString, 48, "Descrição");
    AdicionarCampo(te, "ICMS_CST", TFieldType::ftString, 3, "CST");
    AdicionarCampo(te, "ST", TFieldType::ftString, 1, "ST");
    AdicionarCampo(te, "INCIDENCIA", TFieldType::ftFixedChar, 1, "Incidência");
    // A rule has one rate, and INCIDENCIA decides where it appears: with '1' a rate of 18 reads as
    // ICMS 18 and ISS 0, with '2' the other way round. The inner join drops a row that has no exit
    // rule, so such a state opens as empty.
    const std::string selTribEstado =
        "select PT.PRODUTO, PT.UF, PT.TRIB_SAIDA, PT.ALIQ_INTERNA, PT.REDUCAO_BC_INTERNA,\n"
        "  case when T.INCIDENCIA = '1' then T.ALIQUOTA else 0 end ICMS,\n"
        "  case when T.INCIDENCIA = '2' then T.ALIQUOTA else 0 end ISS, T.FCP, T.ALIQUOTA, T.ALIQUOTA_ST,\n"
        "  T.FCP_ST, T.ICMS_REDUCAO_BC, T.DESCRICAO, T.ICMS_CST, T.ST, T.INCIDENCIA\n"
        "from PRODUTOS_TRIBUTACOES PT\ninner join TRIBUTACOES T on (T.CODIGO = PT.TRIB_SAIDA)\n";
    te.SelectSQL().SetText(selTribEstado + "where PT.PRODUTO = :CODIGO and PT.UF = :UF");
    // A state row without an exit rule does not show in the select above, so it is treated as new
    // although it is in the table. A plain insert would then break the key; this form updates the
    // row instead.
    te.InsertSQL().SetText(
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA, TRIB_ENTRADA, ALIQ_INTERNA,\n"
        "  REDUCAO_BC_INTERNA)\nvalues (:PRODUTO, :UF, :TRIB_SAIDA, :TRIB_SAIDA, :ALIQ_INTERNA, :REDUCAO_BC_INTERNA)\n"
        "matching (PRODUTO, UF)");
    // The row is found by its old key, so a change of state moves the row instead of failing to
    // find it.
    te.ModifySQL().SetText(
        "update PRODUTOS_TRIBUTACOES set PRODUTO = :PRODUTO, UF = :UF, TRIB_SAIDA = :TRIB_SAIDA,\n"
        "  ALIQ_INTERNA = :ALIQ_INTERNA, REDUCAO_BC_INTERNA = :REDUCAO_BC_INTERNA\n"
        "where PRODUTO = :OLD_PRODUTO and UF = :OLD_UF");
    te.DeleteSQL().SetText("delete from PRODUTOS_TRIBUTACOES where PRODUTO = :OLD_PRODUTO and UF = :OLD_UF");
    te.RefreshSQL().SetText(selTribEstado + "where PT.PRODUTO = :PRODUTO and PT.UF = :UF");

    // The left joins keep a state in the list when its exit or entry rule is empty. Suffix S marks
    // the columns of the exit rule and E those of the entry rule.
    dstTributacoes.SelectSQL().SetText(
        "select PT.PRODUTO, PT.UF, PT.TRIB_SAIDA, PT.TRIB_ENTRADA, PT.ALIQ_INTERNA, PT.REDUCAO_BC_INTERNA,\n"
        "  case when S.INCIDENCIA = '1' then S.ALIQUOTA else 0 end ICMSS, S.FCP FCPS,\n"
        "  case when S.INCIDENCIA = '2' then S.ALIQUOTA else 0 end ISSS, S.DESCRICAO DESC_TRIB_SAIDA, S.ICMS_CST CSTS,\n"
        "  case when E.INCIDENCIA = '1' then E.ALIQUOTA else 0 end ICMSE, E.FCP FCPE,\n"
        "  case when E.INCIDENCIA = '2' then E.ALIQUOTA else 0 end ISSE, E.DESCRICAO DESC_TRIB_ENTRADA, E.ICMS_CST CSTE\n"
        "from PRODUTOS_TRIBUTACOES PT\nleft join TRIBUTACOES S on (S.CODIGO = PT.TRIB_SAIDA)\n"
        "left join TRIBUTACOES E on (E.CODIGO = PT.TRIB_ENTRADA)\nwhere PT.PRODUTO = :CODIGO order by PT.UF");
    // This call also defines an insert statement, which the one below replaces, so the two must
    // stay in this order.
    DefinirSQLAtualizacao(dstTributacoes, "PRODUTOS_TRIBUTACOES",
                          {"PRODUTO", "UF", "TRIB_SAIDA", "TRIB_ENTRADA", "ALIQ_INTERNA", "REDUCAO_BC_INTERNA"},
                          {"PRODUTO", "UF"},
                          "select PRODUTO, UF, TRIB_SAIDA, TRIB_ENTRADA, ALIQ_INTERNA, REDUCAO_BC_INTERNA from "
                          "PRODUTOS_TRIBUTACOES where PRODUTO = :PRODUTO and UF = :UF");
    // A state's row may be there already (written as the company-state row).
    dstTributacoes.InsertSQL().SetText(
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA, TRIB_ENTRADA, ALIQ_INTERNA,\n"
        "  REDUCAO_BC_INTERNA)\nvalues (:PRODUTO, :UF, :TRIB_SAIDA, :TRIB_ENTRADA, :ALIQ_INTERNA, :REDUCAO_BC_INTERNA)\n"
        "matching (PRODUTO, UF)");
}

void TDMProdutos::definirCompanheirosUnicos() {
    // Single-row kinds, each keyed by CODIGO.
    struct TSimples {
        db::TIBDataSet* d;
        const char* tabela;
        std::vector<std::string> colunas;
    };
    // Adding a kind takes one entry here, but it must also be in the list that sets the
    // transaction and have its own opening method.
    for (const TSimples& s : std::initializer_list<TSimples>{
             {&dstProdutoAgrotoxico, "PRODUTO_AGROTOXICO",
              {"CODIGO", "CLASSE_TOXICOLOGICA", "TOXIDADE", "CARENCIA", "MODO_USO", "EPOCA_APLICACAO",
               "RECOMENDACOES"}},
             {&dstProdutoVeiculo, "PRODUTO_VEICULO",
              {"CODIGO", "TIPO", "CODIGO_COR", "COR", "CODIGO_COR_DENATRAN", "POTENCIA", "CM3", "CM3_USUAL",
               "TIPO_COMBUSTIVEL", "CMKG", "CMT", "DIST_EIXOS", "ESPECIE", "NUM_PASSAGEIROS", "CONDICAO_VIN",
               "CONDICAO", "CODIGO_MARCA_MODELO"}},
             {&dstProdutoArmamento, "PRODUTO_ARMAMENTO", {"CODIGO", "TIPO", "DESCRICAO"}},
             {&dstProdutoMedicamento, "PRODUTO_MEDICAMENTO", {"CODIGO", "REGISTRO_ANVISA", "VALOR_PMC"}},
             {&dstProdutoCombustivel, "PRODUTO_COMBUSTIVEL",
              {"CODIGO", "CODIGO_ANP", "DESCRICAO_ANP", "MIX_GN", "PGLP", "PGNI", "PGNN", "PBIO", "VALOR_PARTIDA",
               "CODIF"}},
             {&dstProdutoPapelImune, "PRODUTO_PAPELIMUNE", {"CODIGO", "RECOPI"}}}) {
        // The columns are joined into one text, "CODIGO, TIPO, DESCRICAO" for the armament, and
        // the same list defines what is written, so the two cannot drift apart.
        std::string lista;
        for (const std::string& c : s.colunas) lista += (lista.empty() ? "" : ", ") + c;
        s.d->SelectSQL().SetText("select " + lista + " from " + s.tabela + " where CODIGO = :CODIGO");
        DefinirSQLAtualizacao(*s.d, s.tabela, s.colunas, {"CODIGO"});
    }
    // The fixed asset and the accounting accounts show the accounts'
    // classification and description, the cost centre's description.
    const std::string ativo =
        "select A.CODIGO, A.ID_BEM, A.TIPO, A.BEM_PRINCIPAL, A.FUNCAO, A.CONTA, A.CENTRO_CUSTO,\n"
        "  A.PARCELAS_APROPRIADAS, A.VIDA_UTIL, P.DESCRICAO DESCRICAO_BEMPRINCIPAL,\n"
        "  C.CLASSIFICACAO CLASS_CONTA, C.DESCRICAO DESCRICAO_CONTA, CC.DESCRICAO DESCRICAO_CCUSTO\n"
        "from PRODUTO_ATIVOIMOB A\n"
        "left join PRODUTOS P on (P.CODIGO = A.BEM_PRINCIPAL)\n"
        "left join CONTAS C on (C.CODIGO = A.CONTA)\n"
        "left join CENTRO_CUSTO CC on (CC.CODIGO = A.CENTRO_CUSTO)\nwhere A.CODIGO = :CODIGO";
    // One text serves as the select and as the reread after a write. This works because the
    // parameter has the name of the key field, CODIGO, and the table has one row for each product.
    dstProdutoAtivoImob.SelectSQL().SetText(ativo);
    // The descriptions and the classification come from the joins and are left out, since they
    // belong to other tables.
    DefinirSQLAtualizacao(dstProdutoAtivoImob, "PRODUTO_ATIVOIMOB",
                          {"CODIGO", "ID_BEM", "TIPO", "BEM_PRINCIPAL", "FUNCAO", "CONTA", "CENTRO_CUSTO",
                           "PARCELAS_APROPRIADAS", "VIDA_UTIL"},
                          {"CODIGO"}, ativo);
    const std::string contabilidade =
        "select PC.CODIGO, PC.CONTA_CONTABIL_INVENTARIO, PC.CONTA_CONTABIL_RECEITAS, PC.CONTA_CONTABIL_DESPESAS,\n"
        "  CI.CLASSIFICACAO CLASSIFICACAO_CC_INVENTARIO, CI.DESCRICAO DESCRICAO_CC_INVENTARIO,\n"
        "  CR.CLASSIFICACAO CLASSIFICACAO_CC_RECEITAS, CR.DESCRICAO DESCRICAO_CC_RECEITAS,\n"
        "  CD.CLASSIFICACAO CLASSIFICACAO_CC_DESPESAS, CD.DESCRICAO DESCRICAO_CC_DESPESAS\n"
        "from PRODUTOS_CONTABIL PC\n"
        "left join CONTAS CI on (CI.CODIGO = PC.CONTA_CONTABIL_INVENTARIO)\n"
        "left join CONTAS CR on (CR.CODIGO = PC.CONTA_CONTABIL_RECEITAS)\n"
        "left join CONTAS CD on (CD.CODIGO = PC.CONTA_CONTABIL_DESPESAS)\nwhere PC.CODIGO = :CODIGO";
    dstContabilidade.SelectSQL().SetText(contabilidade);
    // The three accounts are written; their classifications and descriptions are joined from
    // CONTAS, once for each account.
    DefinirSQLAtualizacao(dstContabilidade, "PRODUTOS_CONTABIL",
                          {"CODIGO", "CONTA_CONTABIL_INVENTARIO", "CONTA_CONTABIL_RECEITAS", "CONTA_CONTABIL_DESPESAS"},
                          {"CODIGO"}, contabilidade);

    // Serials with neither entries nor exits are hidden from the list. The stock is worked out on
    // reading: 5 in and 3 out give 2.
    dstSeriacao.SelectSQL().SetText(
        "select S.*, S.ENTRADAS - S.SAIDAS QTD_ESTOQUE from SERIACAO S\n"
        "where S.CODIGO = :CODIGO and (S.ENTRADAS <> 0 or S.SAIDAS <> 0)\norder by S.CODIGO, S.NUMERO_SERIE");
    // ENTRADAS and SAIDAS are missing from the list on purpose for the writes: this data set
    // changes the data of a serial but not its quantities. The reread has no filter on movement,
    // so a serial just written comes back even with none.
    DefinirSQLAtualizacao(dstSeriacao, "SERIACAO",
                          {"CODIGO", "NUMERO_SERIE", "CHASSI", "MOTOR", "RENAVAM", "ANO_FABRICACAO", "ANO_MODELO",
                           "TIPO_PINTURA", "RESTRICAO", "LABORATORIO", "NUMERO_LOTE", "FABRICACAO", "VENCIMENTO",
                           "NUMERO_SERIE_CANO", "QTD_LOTE", "DATA_FABRICACAO", "DATA_VALIDADE"},
                          {"CODIGO", "NUMERO_SERIE"},
                          "select S.*, S.ENTRADAS - S.SAIDAS QTD_ESTOQUE from SERIACAO S where S.CODIGO = :CODIGO and "
                          "S.NUMERO_SERIE = :NUMERO_SERIE");

    // Description, unit and stock are those of the component, found by COD_INSUMO, and not those
    // of the product being edited.
    dstProdutoInsumos.SelectSQL().SetText(
        "select I.CODIGO, I.ITEM, I.COD_INSUMO, I.QUANTIDADE, I.PERDA_PERCENTUAL, P.DESCRICAO, P.UNIDADE, P.ESTOQUEC\n"
        "from PRODUTOS_INSUMOS I\nleft join PRODUTOS P on (P.CODIGO = I.COD_INSUMO)\n"
        "where I.CODIGO = :CODIGO order by I.ITEM");
    DefinirSQLAtualizacao(dstProdutoInsumos, "PRODUTOS_INSUMOS",
                          {"CODIGO", "ITEM", "COD_INSUMO", "QUANTIDADE", "PERDA_PERCENTUAL"}, {"CODIGO", "ITEM"},
                          "select I.CODIGO, I.ITEM, I.COD_INSUMO, I.QUANTIDADE, I.PERDA_PERCENTUAL, P.DESCRICAO, "
                          "P.UNIDADE, P.ESTOQUEC from PRODUTOS_INSUMOS I left join PRODUTOS P on (P.CODIGO = "
                          "I.COD_INSUMO) where I.CODIGO = :CODIGO and I.ITEM = :ITEM");
}

// Additional units, the cost breakdowns and the specific services.
void TDMProdutos::definirUnidadesCustos() {
    // Additional units, with their barcode kind kept in CONFIGURACAO.
    db::TIBDataSet& u = dstUnidades;
    AdicionarCampo(u, "PRODUTO", TFieldType::ftString, 16, "Produto", 1);
    AdicionarCampo(u, "UNIDADE", TFieldType::ftString, 6, "Unidade", 1);
    AdicionarCampo(u, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
    AdicionarCampo(u, "FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator");
    AdicionarCampo(u, "CODIGO_BARRAS", TFieldType::ftString, 14, "Código de barras");
    for (const char* n : {"PERMITIR_VENDA", "PERMITIR_VENDA_PDV", "TRIBUTAVEL_NACIONAL", "TRIBUTAVEL_EXPORTACAO",
                          "FRACIONADO", "TIPO_CODBARRA"})
        AdicionarCampo(u, n, TFieldType::ftInteger, 0, n);
    AdicionarCampo(u, "FATOR_CONVERSAO", TFieldType::ftFloat, 0, "Fator de conversão");
    u.AddField("PRECO", TFieldType::ftCurrency, 0, db::TFieldKind::fkCalculated);
    // The barcode kind is a setting named after product and unit, and AntesConfirmar must build
    // that name in exactly the same way. The sum always returns one row, so a missing setting
    // becomes null and then 0. FATOR_CONVERSAO relates the unit to the product's own: factor 12
    // against a product factor of 2 gives 6. A product factor of 0 gives null instead of a
    // division error.
    const std::string selUnidades =
        "select PU.PRODUTO, PU.UNIDADE, UN.DESCRICAO, PU.FATOR_UNIDADE, PU.CODIGO_BARRAS, PU.PERMITIR_VENDA,\n"
        "  PU.PERMITIR_VENDA_PDV, PU.TRIBUTAVEL_NACIONAL, PU.TRIBUTAVEL_EXPORTACAO, PU.FRACIONADO,\n"
        "  coalesce((select sum(cast(C.VALOR as integer)) from CONFIGURACAO C where C.NOME = 'produtos_unidades.' ||\n"
        "    PU.PRODUTO || '.' || PU.UNIDADE || '.tipo_codbarra'), 0) TIPO_CODBARRA,\n"
        "  PU.FATOR_UNIDADE / nullif(PR.FATOR_UNIDADE, 0) FATOR_CONVERSAO\n"
        "from PRODUTOS_UNIDADES PU\ninner join UNIDADES UN on (UN.UNIDADE = PU.UNIDADE)\n"
        "inner join PRODUTOS PR on (PR.CODIGO = PU.PRODUTO)\n";
    u.SelectSQL().SetText(selUnidades + "where PU.PRODUTO = :CODIGO order by PU.UNIDADE");
    // TIPO_CODBARRA and FATOR_CONVERSAO are absent because the table has no such columns to write
    // here: the first goes to CONFIGURACAO and the second is calculated.
    DefinirSQLAtualizacao(u, "PRODUTOS_UNIDADES",
                          {"PRODUTO", "UNIDADE", "FATOR_UNIDADE", "CODIGO_BARRAS", "PERMITIR_VENDA",
                           "PERMITIR_VENDA_PDV", "TRIBUTAVEL_NACIONAL", "TRIBUTAVEL_EXPORTACAO", "FRACIONADO"},
                          {"PRODUTO", "UNIDADE"}, selUnidades + "where PU.PRODUTO = :PRODUTO and PU.UNIDADE = :UNIDADE");

    AdicionarCampo(dstCustoReposicao, "CODIGO", TFieldType::ftString, 16, "Produto", 1);
    for (const std::string& c : ColunasAquisicao) AdicionarCampo(dstCustoReposicao, c, TFieldType::ftBCD, 4, c);
    // The key goes in front of the breakdown columns for the writes and, two lines down, for the
    // select. A name added to ColunasAquisicao reaches the fields, the select and the writes,
    // provided the table has the column.
    std::vector<std::string> colunas = {"CODIGO"};
    colunas.insert(colunas.end(), ColunasAquisicao.begin(), ColunasAquisicao.end());
    std::string lista = "CODIGO";
    for (const std::string& c : ColunasAquisicao) lista += ", " + c;
    dstCustoReposicao.SelectSQL().SetText("select " + lista + " from PRODUTO_CUSTO_AQUISICAO where CODIGO = :CODIGO");
    DefinirSQLAtualizacao(dstCustoReposicao, "PRODUTO_CUSTO_AQUISICAO", colunas, {"CODIGO"});

    AdicionarCampo(dstCustoVariavel, "CODIGO", TFieldType::ftString, 16, "Produto", 1);
    for (const std::string& c : ColunasVariavel) AdicionarCampo(dstCustoVariavel, c, TFieldType::ftFloat, 0, c);
    // The two variables are used again for the second breakdown, so they start over with the key;
    // otherwise the acquisition columns would end up in this table's SQL.
    colunas = {"CODIGO"};
    colunas.insert(colunas.end(), ColunasVariavel.begin(), ColunasVariavel.end());
    lista = "CODIGO";
    for (const std::string& c : ColunasVariavel) lista += ", " + c;
    dstCustoVariavel.SelectSQL().SetText("select " + lista + " from PRODUTO_CUSTO_VARIAVEL where CODIGO = :CODIGO");
    DefinirSQLAtualizacao(dstCustoVariavel, "PRODUTO_CUSTO_VARIAVEL", colunas, {"CODIGO"});

    // Always one row for an existing product.
    AdicionarCampo(dstServicoEspecifico, "CODIGO", TFieldType::ftString, 16, "Produto", 1);
    for (const char* n : {"FRETE", "SEGURO", "DESPESA", "EXISTE_REGISTRO"})
        AdicionarCampo(dstServicoEspecifico, n, TFieldType::ftInteger, 0, n);
    // The right join returns a row for each stored product, with zeros when SERVICO_ESPECIFICO has
    // none. EXISTE_REGISTRO tells the two cases apart, and AntesGravar relies on it before
    // deleting.
    dstServicoEspecifico.SelectSQL().SetText(
        "select PR.CODIGO, coalesce(S.FRETE, 0) FRETE, coalesce(S.SEGURO, 0) SEGURO, coalesce(S.DESPESA, 0) DESPESA,\n"
        "  case when S.CODIGO is null then 0 else 1 end EXISTE_REGISTRO\nfrom SERVICO_ESPECIFICO S\n"
        "right join PRODUTOS PR on (PR.CODIGO = S.CODIGO)\nwhere PR.CODIGO = :CODIGO");
    dstServicoEspecifico.InsertSQL().SetText(
        "update or insert into SERVICO_ESPECIFICO (CODIGO, FRETE, SEGURO, DESPESA)\n"
        "values (:CODIGO, :FRETE, :SEGURO, :DESPESA) matching (CODIGO)");
    // The row being edited may exist only through the join. A plain update would then change
    // nothing, so the modify statement inserts the row when it is missing.
    dstServicoEspecifico.ModifySQL().SetText(
        "update or insert into SERVICO_ESPECIFICO (CODIGO, FRETE, SEGURO, DESPESA)\n"
        "values (:CODIGO, :FRETE, :SEGURO, :DESPESA) matching (CODIGO)");
    dstServicoEspecifico.DeleteSQL().SetText("delete from SERVICO_ESPECIFICO where CODIGO = :OLD_CODIGO");
}

// The histories have their own transaction, so reading them neither holds nor ends the one that
// carries the pending edits of the product.
void TDMProdutos::definirHistoricos() {
    // The histories, on the read-only transaction.
    TRConsulta.Params().Add("read_committed");
    TRConsulta.Params().Add("rec_version");
    TRConsulta.Params().Add("nowait");
    TRConsulta.Params().Add("read");
    for (db::TIBDataSet* d :
         {&qryHistoricoCusto, &qryHistoricoVenda, &qryListaFornecedores, &qryHistoricoEntradas, &QyMedia})
        d->SetTransaction(&TRConsulta);
    // Sums the sales of type 'V' over the last DIAS_MEDIA days and divides by that number: 60
    // units worth 900,00 in 30 days give 2 units and 30,00 a day. A product without sales gives
    // zeros. DIAS_MEDIA must not be 0, since it is the divisor.
    QyMedia.SelectSQL().SetText(
        "select X.QUANTIDADE, X.VALOR, X.DIAS_MEDIA, X.QUANTIDADE / X.DIAS_MEDIA QTD_MEDIA,\n"
        "  cast(X.VALOR / X.DIAS_MEDIA as numeric(18, 4)) VALOR_MEDIO\n"
        "from (select coalesce(sum(I.QUANTVD), 0) QUANTIDADE,\n"
        "    coalesce(sum(coalesce(I.VALORTOTAL, 0) - coalesce(I.VDESCONTO, 0)), 0) VALOR,\n"
        "    cast(:DIAS_MEDIA as double precision) DIAS_MEDIA\n"
        "  from ITVENDA I join VENDAS V on (V.NUMERO = I.NUMERO)\n"
        "  where I.PRODUTO = :PRODUTO and V.TIPO = 'V'\n"
        "    and V.DATA between current_date - cast(:DIAS_MEDIA as integer) and current_date) X");
    // TEMTIPO chooses the entries: -2 orders, -1 all but orders, 0 purchases. The comparison with
    // :TIPO applies beside each of them, so in those modes TIPO has to hold a value that adds no
    // rows. PCUSTOR is the cost per unit: 10 units at 100 in total, less 5 of discount, plus 15 of
    // freight and 10 of IPI, give 120 / 10 = 12. A zero quantity gives 0.
    qryHistoricoEntradas.SelectSQL().SetText(
        "select C.NUMPEDIDO, C.TIPO, C.NOTAFISCAL, C.DATAENTRADA, PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR, I.ITEM,\n"
        "  I.QUANT, I.UNIDADE, I.VALORUNIT, I.VALORTOTAL, I.VALOR_FRETE, I.VALOR_SEGURO, I.VALOR_DESPESAS,\n"
        "  I.VALOR_OUTROS, I.VALOR_ICMS_ST, I.VALOR_IPI, I.VDESCONTO, I.VALOR_DESON_ICMS, I.VALOR_ICMS_DIFAL,\n"
        "  case when coalesce(I.QUANT, 0) = 0 then 0 else cast(round((coalesce(I.VALORTOTAL, 0) - "
        "coalesce(I.VDESCONTO, 0)\n"
        "    + coalesce(I.VALOR_FRETE, 0) + coalesce(I.VALOR_SEGURO, 0) + coalesce(I.VALOR_DESPESAS, 0)\n"
        "    + coalesce(I.VALOR_OUTROS, 0) + coalesce(I.VALOR_ICMS_ST, 0) + coalesce(I.VALOR_IPI, 0)\n"
        "    - coalesce(I.VALOR_DESON_ICMS, 0) + coalesce(I.VALOR_ICMS_DIFAL, 0)) / I.QUANT, 4) as numeric(18, 4)) end "
        "PCUSTOR,\n"
        "  I.NUMERO_SERIE, S.CHASSI, S.MOTOR, S.RENAVAM, S.ANO_FABRICACAO, S.ANO_MODELO, S.TIPO_PINTURA,\n"
        "  S.LABORATORIO, S.NUMERO_LOTE, S.FABRICACAO, S.VENCIMENTO, S.QTD_LOTE, S.DATA_FABRICACAO, S.DATA_VALIDADE,\n"
        "  P.VACINA, case when exists(select 1 from PRODUTO_VEICULO V where V.CODIGO = P.CODIGO) then 1 else 0 end "
        "VEICULO\n"
        "from ITCOMPRA I\njoin COMPRAS C on (C.NUMPEDIDO = I.NUMPEDIDO)\nleft join PESSOAS PE on (PE.CODIGO = C.FORNECEDOR)\n"
        "left join PRODUTOS P on (P.CODIGO = I.PRODUTO)\n"
        "left join SERIACAO S on (S.CODIGO = I.PRODUTO and S.NUMERO_SERIE = I.NUMERO_SERIE)\n"
        "where I.PRODUTO = :PRODUTO and ((:TEMTIPO = -2 and C.TIPO = 'PC') or (:TEMTIPO = -1 and C.TIPO <> 'PC')\n"
        "  or (:TEMTIPO = 0 and C.TIPO in ('CP', 'CM', 'CC')) or C.TIPO = :TIPO)\n"
        "order by C.DATAENTRADA desc, PE.NOME_RAZAOSOCIAL, C.NOTAFISCAL, C.NUMPEDIDO");
    // The suppliers listed are the product's cost supplier and those with a code for it; the union
    // keeps one row when both are the same. The quantities are split by entry type: CP, CM and CC
    // are purchases, PC are orders, RA is counted nowhere, and the rest are other entries. The
    // outer select exists so that the average can use the sums by name: 300 / 40 = 7,5, or 0 when
    // nothing was bought.
    qryListaFornecedores.SelectSQL().SetText(
        "select X.*, case when X.QUANT_COMPRA = 0 then 0 else X.CUSTO_COMPRA / X.QUANT_COMPRA end CUSTO_MEDIO\n"
        "from (select F.FORNECEDOR, PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR,\n"
        "  (select count(distinct C.NUMPEDIDO) from ITCOMPRA I join COMPRAS C on (C.NUMPEDIDO = I.NUMPEDIDO)\n"
        "    where I.PRODUTO = :PRODUTO and C.FORNECEDOR = F.FORNECEDOR and C.TIPO in ('CP', 'CM', 'CC')) COMPRAS,\n"
        "  (select coalesce(sum(I.QUANT), 0) from ITCOMPRA I join COMPRAS C on (C.NUMPEDIDO = I.NUMPEDIDO)\n"
        "    where I.PRODUTO = :PRODUTO and C.FORNECEDOR = F.FORNECEDOR and C.TIPO in ('CP', 'CM', 'CC')) QUANT_COMPRA,\n"
        "  (select max(C.DATAENTRADA) from ITCOMPRA I join COMPRAS C on (C.NUMPEDIDO = I.NUMPEDIDO)\n"
        "    where I.PRODUTO = :PRODUTO and C.FORNECEDOR = F.FORNECEDOR and C.TIPO in ('CP', 'CM', 'CC')) ULTIMA_COMPRA,\n"
        "  (select coalesce(sum(I.VALOR_CONTABIL), 0) from ITCOMPRA I join COMPRAS C on (C.NUMPEDIDO = I.NUMPEDIDO)\n"
        "    where I.PRODUTO = :PRODUTO and C.FORNECEDOR = F.FORNECEDOR and C.TIPO in ('CP', 'CM', 'CC')) CUSTO_COMPRA,\n"
        "  (select coalesce(sum(I.QUANT), 0) from ITCOMPRA I join COMPRAS C on (C.NUMPEDIDO = I.NUMPEDIDO)\n"
        "    where I.PRODUTO = :PRODUTO and C.FORNECEDOR = F.FORNECEDOR\n"
        "      and C.TIPO not in ('CP', 'CM', 'CC', 'PC', 'RA')) QUANT_ENTRADA,\n"
        "  (select coalesce(sum(I.QUANT), 0) from ITCOMPRA I join COMPRAS C on (C.NUMPEDIDO = I.NUMPEDIDO)\n"
        "    where I.PRODUTO = :PRODUTO and C.FORNECEDOR = F.FORNECEDOR and C.TIPO = 'PC') QUANT_PEDIDO,\n"
        "  (select min(C.DATAENTRADA) from ITCOMPRA I join COMPRAS C on (C.NUMPEDIDO = I.NUMPEDIDO)\n"
        "    where I.PRODUTO = :PRODUTO and C.FORNECEDOR = F.FORNECEDOR and C.TIPO = 'PC') PREV_ENTRADA1,\n"
        "  (select max(C.DATAENTRADA) from ITCOMPRA I join COMPRAS C on (C.NUMPEDIDO = I.NUMPEDIDO)\n"
        "    where I.PRODUTO = :PRODUTO and C.FORNECEDOR = F.FORNECEDOR and C.TIPO = 'PC') PREV_ENTRADA2,\n"
        "  (select list(trim(PF.CODIGO), ', ') from PRODUTOS_FORNECEDORES PF\n"
        "    where PF.PRODUTO = :PRODUTO and PF.FORNECEDOR = F.FORNECEDOR) CODIGO_FORNECEDOR\n"
        "  from (select FORNECEDOR_CUSTO FORNECEDOR from PRODUTOS where CODIGO = :PRODUTO and FORNECEDOR_CUSTO is not null\n"
        "        union select FORNECEDOR from PRODUTOS_FORNECEDORES where PRODUTO = :PRODUTO) F\n"
        "  left join PESSOAS PE on (PE.CODIGO = F.FORNECEDOR)) X\n"
        "order by X.ULTIMA_COMPRA desc nulls last, X.NOME_FORNECEDOR, X.FORNECEDOR");
    // Changes made at the same moment are ordered by ID, so the latest one stays on top.
    qryHistoricoCusto.SelectSQL().SetText(
        "select H.*, P.NOME_RAZAOSOCIAL NOME_FORNECEDOR from HISTORICO_CUSTO H\n"
        "left join PESSOAS P on (P.CODIGO = H.FORNECEDOR)\nwhere H.PRODUTO = :PRODUTO\n"
        "order by H.DATA_HORA desc, H.ID desc");
    // The sale-price history with the managerial and variable cost in force
    // at each change and the margins they gave.
    db::TIBDataSet& hv = qryHistoricoVenda;
    AdicionarCampo(hv, "DATA_HORA", TFieldType::ftDateTime, 0, "Data/Hora");
    AdicionarCampo(hv, "UNIDADE", TFieldType::ftString, 6, "Unidade");
    AdicionarCampo(hv, "VALOR", TFieldType::ftBCD, 4, "Valor R$");
    AdicionarCampo(hv, "PCUSTOG", TFieldType::ftBCD, 4, "Custo gerencial R$");
    AdicionarCampo(hv, "CUSTO_VARIAVEL", TFieldType::ftFloat, 0, "Custo variável");
    for (const char* n : {"MLC", "MLV", "MLL"})
        hv.AddField(n, TFieldType::ftFloat, 0, db::TFieldKind::fkCalculated)->SetDisplayLabel(n);
    // For each price the inner select picks one cost row, the newest that is not later than the
    // price, with ID deciding between equal times. Joining on the date alone would repeat a price
    // once for every earlier cost. The left join keeps prices older than any cost, with an empty
    // cost, and a null PRECO counts as the cash price, 0.
    qryHistoricoVenda.SelectSQL().SetText(
        "select H.DATA_HORA, H.UNIDADE, H.VALOR, C.PCUSTOG, C.CUSTO_VARIAVEL from HISTORICO_VENDA H\n"
        "left join HISTORICO_CUSTO C on (C.ID = (select first 1 C2.ID from HISTORICO_CUSTO C2\n"
        "  where C2.PRODUTO = H.PRODUTO and C2.DATA_HORA <= H.DATA_HORA order by C2.DATA_HORA desc, C2.ID desc))\n"
        "where H.PRODUTO = :PRODUTO and coalesce(H.PRECO, 0) = :PRECO\norder by H.DATA_HORA desc, H.ID desc");
}

// The settings are read after the base class has finished creating the module, and not in the
// constructor.
void TDMProdutos::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    lerConfiguracao();
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(std::string("I")), 12632256, "Inativo");
    AdicionarRegistroDestacado("EM_OS", 0, rtl::Variant(1), 255, "OS/Condicional");
}

// State, rates and defaults belong to the database, and some of them are written into the SQL of
// the main query, so all are read again when the database changes.
void TDMProdutos::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    lerConfiguracao();
}

// Fills FConfig and then rebuilds what depends on it: the statement that rereads a row and the
// cost formats. Without a database the defaults declared in TConfig remain, apart from the
// reference mask, which comes from the INI files.
void TDMProdutos::lerConfiguracao() {
    TConfig& c = *FConfig;
    if (FBancoDados) {
        // A transaction still open on the former database is ended before it is pointed at the new
        // one.
        if (TRConsulta.InTransaction()) TRConsulta.Rollback();
        TRConsulta.SetDefaultDatabase(FBancoDados);
        for (db::TIBDataSet* d :
             {&qryHistoricoCusto, &qryHistoricoVenda, &qryListaFornecedores, &qryHistoricoEntradas, &QyMedia})
            d->SetDatabase(FBancoDados);
    }
    // Declared outside the condition so that whatever it comes to hold lives as long as p is used.
    std::unique_ptr<TParametros> temporario;
    if (TParametros* p = FBancoDados ? ParametrosDoModulo(*this, temporario) : nullptr) {
        c.OrigemTributos = static_cast<int>(p->GetOrigemTributos());
        c.ManterMargemVista = p->GetManterMargemLucroAVista();
        c.ManterMargemOutros = p->GetManterMargemLucroOutros();
        c.AtualizarOutros = p->GetAtualizarOutrosPrecosNaAlteracaoDoPrecoAVista();
        c.DescontarCreditos = p->GetDescontarCreditosImpostosCustoReposicao();
        c.Decimais = p->GetDecimaisPrecoVenda();
        c.UF = p->GetUF();
        c.HabilitarOutrosPrecos = p->GetHabilitarOutrosPrecos();
        c.GerarCodigoBarras = p->GetGerarCodigoBarras();
        c.BuscarPrimeiroCodigo = p->GetBuscarPrimeiroCodigoDisponivel();
        c.CopiarUltimo = p->GetProdutoNovoComMesmosDadosDoUltimoGravado();
        c.ComissaoMaxima = p->GetComissaoMaximaPorProduto();
        c.ReduzirFoto = p->GetReduzirTamanhoMaximoFotoProduto();
        c.GerarReferencia = p->GetGerarReferenciaProdutoAutomaticamente();
        c.TipoReferencia = static_cast<int>(p->GetTipoReferenciaAutomatica());
        c.CRT = p->GetCRT();
        c.ManterNumeracaoItens = p->GetManterNumeracaoItens();
        c.TamanhoFoto = p->GetTamanhoMaximoFotoProduto();
    }
    if (FBancoDados) {
        c.CustoMedioAutomatico = LerConfiguracaoBool("produtos.custo_medio_automatico", false, true, FBancoDados);
        c.TempoMaximoCustoMedio =
            LerConfiguracaoInt("produtos.tempo_maximo_custom_medio_automatico", 5000, true, FBancoDados);
        c.TipoMargem = LerConfiguracaoInt("produtos.tipo_calculo_margem_lucro", 0, true, FBancoDados);
        c.ConsultarGTIN = LerConfiguracaoBool("produtos.consultar_gtin_automatico", true, true, FBancoDados);
        LerConfiguracaoBool("produtos.estoque.forcar_recalculo", false, true, FBancoDados);
        // The rates are stored as text and converted here, with "0" standing in when the setting
        // is missing.
        c.PIS = TextoConfiguracaoParaDecimal(lerTexto("impostos.pis", "0", FBancoDados));
        c.COFINS = TextoConfiguracaoParaDecimal(lerTexto("impostos.cofins", "0", FBancoDados));
        c.PrefixoEAN = lerTexto("produtos.gerar_ean_digito_inicial", "9", FBancoDados);
        c.IPI_CST = lerTexto("impostos.ipi_cst", "", FBancoDados);
        c.PIS_CST = lerTexto("impostos.pis_cst", "", FBancoDados);
        c.COFINS_CST = lerTexto("impostos.cofins_cst", "", FBancoDados);
        c.CSOSN = LerConfiguracaoInt("parametros.csosn", 0, false, FBancoDados);
        c.CSTPorUFTipo = LerConfiguracaoBool("compras.gerar_cst_uf_tipo", true, false, FBancoDados);
    }
    {
        // The reference mask: the user's INI over the machine-wide one.
        rtl::TIniFile comum(ArquivoIniComum()), usuario(ArquivoIniUsuario());
        c.MascaraReferencia =
            usuario.ReadString("Produtos", "MascaraReferencia", comum.ReadString("Produtos", "MascaraReferencia", ""));
    }
    FUsuario = Usuario.Codigo;
    // The row read back after a save: the joins of the main select for one
    // code, with the company's state and rates as they are now.
    {
        // Both filters are lifted while the text is built and then put back. Otherwise a product
        // just saved as inactive would not match its own reread statement and could not be read
        // back.
        const bool inativos = FMostrarInativos, usoConsumo = FMostrarUsoConsumo;
        FMostrarInativos = FMostrarUsoConsumo = true;
        std::string refresh = GetSQLPrincipal();
        FMostrarInativos = inativos;
        FMostrarUsoConsumo = usoConsumo;
        // The condition limits the full select to one product, so the reread brings the same
        // columns and joins as the list.
        AdicionarCondicao(refresh, ccAnd, "PR.CODIGO = :CODIGO");
        TabelaPrincipal.RefreshSQL().SetText(refresh);
    }
    // Runs at the end of every reading, so the cost formats are set again after a change of
    // database too.
    ConfigurarFormatosCusto();
}

// ---- SQL ---------------------------------------------------------------------

std::string TDMProdutos::GetSQLPrincipal() {
    const TConfig& c = *FConfig;
    std::string sql = "select ";
    bool primeira = true;
    // Puts the comma before each expression except the first, so columns can be added in any
    // number without leaving one over at the end.
    auto coluna = [&](const std::string& expr) {
        sql += (primeira ? "" : "\n, ") + expr;
        primeira = false;
    };
    // Plain product columns keep their own names, which are the field names created in
    // definirCampos from the same lists.
    for (const TColuna& col : ColunasProduto) coluna(std::string("PR.") + col.Nome);
    for (const TColuna& col : ColunasDoBanco) coluna(std::string("PR.") + col.Nome);
    // The state goes into the text as a literal with its quotes doubled, so a quote in the setting
    // cannot end the literal early. The two rates below need a decimal point in SQL, whatever
    // separator the screen uses.
    const std::string uf = "'" + rtl::StringReplace(c.UF, "'", "''", rtl::rfReplaceAll) + "'";
    const std::string pis = FormatarNumeroPonto(c.PIS, 4), cofins = FormatarNumeroPonto(c.COFINS, 4);
    // The cut at 100 characters matches the size given to the LISTA_REFERENCIA field; a product
    // with many references would otherwise return a longer text than the field holds.
    coluna("cast(substring((select list(R.REFERENCIA) from REFERENCIAS R where R.PRODUTO = PR.CODIGO) "
           "from 1 for 100) as varchar(100)) LISTA_REFERENCIA");
    coluna("SE.DESCRICAO DESCSECAO");
    coluna("UN.DESCRICAO DESCUNIDADE");
    coluna("MA.DESCRICAO DESCMARCA");
    coluna("FO.NOME_RAZAOSOCIAL NOME_FORNECEDOR");
    coluna("GE.DESCRICAO DESCRICAO_GENERO");
    coluna("FA.NOME_RAZAOSOCIAL NOME_FABRICANTE");
    coluna("PT.TRIB_SAIDA");
    coluna("TR.ICMS_CST");
    coluna("case when TR.INCIDENCIA = '1' then TR.ALIQUOTA else 0 end ICMS");
    coluna("TR.FCP");
    coluna("TR.ALIQUOTA_ST ICMS_ST");
    coluna("case when TR.INCIDENCIA = '2' then TR.ALIQUOTA else 0 end ISS");
    coluna("TR.ISENTO_832_98");
    // The product's own rate wins. Without one, CST 01 or 50 takes the company's rate, and any
    // other CST gives null. With a company rate of 1,65 and no own rate, a product under CST 01
    // shows 1,65 and one under CST 06 shows nothing.
    coluna("coalesce(PR.PIS_ALIQUOTA, case when PR.PIS_CST in ('01', '50') then " + pis + " end) ALIQUOTA_PIS");
    coluna("coalesce(PR.COFINS_ALIQUOTA, case when PR.COFINS_CST in ('01', '50') then " + cofins +
           " end) ALIQUOTA_COFINS");
    // A special kind is marked by its companion row.
    for (auto [alias, marca] : {std::pair{"CB", "COMBUSTIVEL"}, {"VE", "VEICULO"}, {"AR", "ARMAMENTO"},
                                {"ME", "MEDICAMENTO"}, {"PA", "PAPEL_IMUNE"}})
        coluna(std::string("case when ") + alias + ".CODIGO is null then 0 else 1 end " + marca);
    // Each origin is followed by its alias, for example "VE.TIPO TIPO_VEICULO".
    for (const TColunaEspecial& e : ColunasEspeciais) coluna(std::string(e.Origem) + " " + e.Coluna.Nome);
    // The joins are all left joins, so a product lacking a brand, a supplier or a special kind is
    // still listed. The state is tested inside the join with PRODUTOS_TRIBUTACOES; in the where
    // clause the same test would drop every product without a rule for that state.
    sql += "\nfrom PRODUTOS PR\nleft join SECOES SE on (SE.CODIGO = PR.SECAO)\n"
           "left join UNIDADES UN on (UN.UNIDADE = PR.UNIDADE)\nleft join MARCAS MA on (MA.CODIGO = PR.MARCA)\n"
           "left join PESSOAS FO on (FO.CODIGO = PR.FORNECEDOR_CUSTO)\nleft join GENEROS GE on (GE.CODIGO = PR.GENERO)\n"
           "left join PESSOAS FA on (FA.CODIGO = PR.FABRICANTE)\n"
           "left join PRODUTO_COMBUSTIVEL CB on (CB.CODIGO = PR.CODIGO)\n"
           "left join PRODUTO_AGROTOXICO AG on (AG.CODIGO = PR.CODIGO)\n"
           "left join PRODUTO_VEICULO VE on (VE.CODIGO = PR.CODIGO)\n"
           "left join PRODUTO_ARMAMENTO AR on (AR.CODIGO = PR.CODIGO)\n"
           "left join PRODUTO_MEDICAMENTO ME on (ME.CODIGO = PR.CODIGO)\n"
           "left join PRODUTO_PAPELIMUNE PA on (PA.CODIGO = PR.CODIGO)\n"
           "left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = " +
           uf + ")\nleft join TRIBUTACOES TR on (TR.CODIGO = PT.TRIB_SAIDA)\n" + MarcadorWhere;
    // A comparison with null is not true in SQL, so a row with no situation or type would be
    // hidden by these conditions as well. ValoresPadrao gives both a value in a new product.
    if (!FMostrarInativos) AdicionarCondicao(sql, ccAnd, "PR.SITUACAO <> 'I'");
    if (!FMostrarUsoConsumo) AdicionarCondicao(sql, ccAnd, "PR.TIPO <> 07");
    return sql;
}

// Lists the data sets that take part in editing and saving. The histories and the average are left
// out because their transaction is read-only.
void TDMProdutos::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal,       &TabelaDetalhe,         &TBReferencias,         &TBDescontos,
                &dstImagem,             &dstFotoProduto,        &dstPromocao,           &dstTributacaoEstado,
                &dstTributacoes,        &dstProdutoAgrotoxico,  &dstProdutoVeiculo,     &dstSeriacao,
                &dstProdutoAtivoImob,   &dstProdutoArmamento,   &dstProdutoMedicamento, &dstProdutoCombustivel,
                &dstProdutoPapelImune,  &dstProdutoInsumos,     &dstUnidades,           &dstContabilidade,
                &dstCustoReposicao,     &dstCustoVariavel,      &dstServicoEspecifico};
}

// Gives an empty text while the main table is closed, so callers can ask without checking first.
std::string TDMProdutos::codigo() {
    return TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("CODIGO")->AsString() : std::string();
}

// ---- Companions ---------------------------------------------------------------

void TDMProdutos::abrir(db::TIBDataSet& d, bool UmaLinha) {
    const std::string cod = codigo();
    // A single-row companion already open for this code is left as it is, which keeps an edit in
    // progress. The test uses the parameter of the last opening, so moving to another product does
    // reopen it. Lists are reopened at every call, and that discards changes not yet applied.
    if (UmaLinha && d.Active() && d.ParamByName("CODIGO")->AsString() == cod) return;
    d.Close();
    // The state is bound only where the text asks for it, since a query has no parameter that its
    // SQL does not mention. Of the data sets opened here, dstTributacaoEstado is the one that uses
    // it.
    if (d.SelectSQL().Text().find(":UF") != std::string::npos) d.ParamByName("UF")->SetAsString(FConfig->UF);
    d.ParamByName("CODIGO")->SetAsString(cod);
    d.Open();
}

// Can be called repeatedly: a row already in edit or insert is left alone, an empty companion gets
// a new row, and an existing row goes into edit.
void TDMProdutos::preparar(db::TIBDataSet& d) {
    abrir(d, true);
    if (db::InEditModes(d.State())) return;
    if (d.IsEmpty())
        d.Append();
    else
        d.Edit();
}

// An automatic reference is made only for a product being inserted with a generated code. With a
// manual code, or in internal mode, the list stays as read.
void TDMProdutos::AbrirReferencias() {
    abrir(TBReferencias, false);
    if (FConfig->GerarReferencia && !FCodigoManual && !FModoInterno &&
        TabelaPrincipal.State() == db::TDataSetState::dsInsert)
        GerarReferenciaAutomatica();
}
void TDMProdutos::AbrirDescontos() { abrir(TBDescontos, false); }
void TDMProdutos::AbrirUnidades() { abrir(dstUnidades, false); }
void TDMProdutos::AbrirFoto() {
    abrir(dstImagem, false);
    abrir(dstFotoProduto, false);
}
// The rows are ordered by level, so the last one holds the highest: with levels 1, 2 and 4
// FUltimoNivel becomes 4. The cursor then returns to the first row for the window.
void TDMProdutos::AbrirPromocoes() {
    abrir(dstPromocao, false);
    dstPromocao.Last();
    FUltimoNivel = dstPromocao.IsEmpty() ? 0 : dstPromocao.FieldByName("NIVEL")->AsInteger();
    dstPromocao.First();
}
void TDMProdutos::AbrirTributacaoEstado() { abrir(dstTributacaoEstado, true); }
void TDMProdutos::AbrirTributacoes() { abrir(dstTributacoes, false); }
void TDMProdutos::AbrirSeriacao() { abrir(dstSeriacao, false); }
// The highest item number is kept with the opening, so that it belongs to the list just read and
// not to the previous product's.
void TDMProdutos::AbrirInsumos() {
    abrir(dstProdutoInsumos, false);
    FUltimoInsumo = GetUltimoValor(dstProdutoInsumos, "ITEM");
}
void TDMProdutos::AbrirAgrotoxico() { abrir(dstProdutoAgrotoxico, true); }
void TDMProdutos::AbrirVeiculo() { abrir(dstProdutoVeiculo, true); }
void TDMProdutos::AbrirArmamento() { abrir(dstProdutoArmamento, true); }
void TDMProdutos::AbrirMedicamento() { abrir(dstProdutoMedicamento, true); }
void TDMProdutos::AbrirAtivoImobilizado() { abrir(dstProdutoAtivoImob, true); }
void TDMProdutos::AbrirCombustivel() { abrir(dstProdutoCombustivel, true); }
void TDMProdutos::AbrirPapelImune() { abrir(dstProdutoPapelImune, true); }
void TDMProdutos::AbrirContabilidade() { abrir(dstContabilidade, true); }
void TDMProdutos::AbrirServicoEspecifico() { abrir(dstServicoEspecifico, true); }
void TDMProdutos::AbrirCustoAquisicao() { abrir(dstCustoReposicao, true); }
void TDMProdutos::AbrirCustoVariavel() { abrir(dstCustoVariavel, true); }

void TDMProdutos::PrepararTributacaoEstado() { preparar(dstTributacaoEstado); }
void TDMProdutos::PrepararAgrotoxico() { preparar(dstProdutoAgrotoxico); }
void TDMProdutos::PrepararVeiculo() { preparar(dstProdutoVeiculo); }
void TDMProdutos::PrepararArmamento() { preparar(dstProdutoArmamento); }
void TDMProdutos::PrepararMedicamento() { preparar(dstProdutoMedicamento); }
void TDMProdutos::PrepararAtivoImobilizado() { preparar(dstProdutoAtivoImob); }
void TDMProdutos::PrepararCombustivel() { preparar(dstProdutoCombustivel); }
void TDMProdutos::PrepararPapelImune() { preparar(dstProdutoPapelImune); }
void TDMProdutos::PrepararContabilidade() { preparar(dstContabilidade); }
// A stored product always has a row here through the join, so it goes into edit even when the
// table has none, and the modify statement creates it on saving. Append is left for a product that
// is not in the database yet.
void TDMProdutos::PrepararServicoEspecifico() {
    abrir(dstServicoEspecifico, true);
    if (db::InEditModes(dstServicoEspecifico.State())) return;
    if (!dstServicoEspecifico.IsEmpty() && dstServicoEspecifico.FieldByName("EXISTE_REGISTRO")->AsInteger() == 1)
        dstServicoEspecifico.Edit();
    else if (dstServicoEspecifico.IsEmpty())
        dstServicoEspecifico.Append();
    else
        dstServicoEspecifico.Edit();
}
// Differs from preparar in one case: when the summary costs were changed, an existing breakdown is
// set up again from IniciarDetalheCustoAquisicao as soon as it is in edit. A row already being
// edited is not touched.
void TDMProdutos::PrepararCustoAquisicao() {
    abrir(dstCustoReposicao, true);
    if (db::InEditModes(dstCustoReposicao.State())) return;
    if (dstCustoReposicao.IsEmpty()) {
        dstCustoReposicao.Append();
    } else {
        dstCustoReposicao.Edit();
        if (FResumoAlterado) IniciarDetalheCustoAquisicao(true);
    }
}
void TDMProdutos::PrepararCustoVariavel() { preparar(dstCustoVariavel); }

// An edit or insert is cancelled first, because a row that was only being inserted disappears with
// it and leaves nothing to delete. A stored row is then deleted in the cache and leaves the table
// when the save applies the updates.
void TDMProdutos::excluirSeExiste(db::TIBDataSet& d) {
    abrir(d, true);
    if (db::InEditModes(d.State())) d.Cancel();
    abrir(d, true);
    if (!d.IsEmpty()) d.Delete();
}

// ---- Moving, new, edit -------------------------------------------------------

void TDMProdutos::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // These two marks belong to one product, so they are dropped on reaching another.
    FPromocaoLiberada = false;
    FResumoAlterado = false;
    FNomeFornecedor = DataSet.FieldByName("NOME_FORNECEDOR")->AsString();
    // The cash price and the unit factor are kept as they were read, giving a starting point to
    // compare with during the edit. AposGravar sets them again after a save.
    FPVistaLido = DataSet.FieldByName("PVISTA")->AsCurrency();
    FFatorLido = DataSet.FieldByName("FATOR_UNIDADE")->AsFloat();
    lembrarDescricoes(DataSet);
    if (QyMedia.Active()) QyMedia.Close();   // another product's average
    // During a save the companions must not be reopened: the lists would be read again and their
    // pending changes lost. Internal mode works on the main table without them.
    if (FGravando || FModoInterno || !DataSet.Active()) return;
    // The price table rows are opened here and not through abrir because their select also needs
    // the situation, where 0 asks for the active price tables.
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("CODIGO")->SetAsString(codigo());
    TabelaDetalhe.ParamByName("SITUACAO")->SetAsInteger(0);
    TabelaDetalhe.Open();
    AbrirReferencias();
    AbrirDescontos();
    AbrirUnidades();
    AbrirFoto();
    AbrirSeriacao();
    AbrirPromocoes();
    AbrirTributacaoEstado();
    // Comes after the company-state row has been opened, so that the row of the product just left
    // is no longer the current one.
    CalcularCargaTributaria();
    AbrirAgrotoxico();
    AbrirVeiculo();
    AbrirAtivoImobilizado();
    AbrirArmamento();
    AbrirMedicamento();
    AbrirCombustivel();
    AbrirPapelImune();
    AbrirCustoAquisicao();
    AbrirCustoVariavel();
    AbrirTributacoes();
    AbrirInsumos();
    AbrirContabilidade();
    AbrirServicoEspecifico();
}

void TDMProdutos::TabelaPrincipalBeforeInsert(db::TDataSet& DataSet) {
    // The mark stays up from here until the default values are in place, and
    // TabelaPrincipalNewRecord takes it down.
    TDMCadastro1xNQUARV::TabelaPrincipalBeforeInsert(DataSet);
    FInserindo = true;
}

// Resets what was remembered of the previous product, fills in the defaults and then opens the
// companions under the new code. In internal mode it stops after the defaults.
void TDMProdutos::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    FNomeFornecedor.clear();
    FPVistaLido = Currency();
    FFatorLido = 0;
    FPromocaoLiberada = false;
    // The item and level counters start over, as a new product has neither components nor
    // promotions.
    FUltimoInsumo = 0;
    FUltimoNivel = 0;
    lembrarDescricoes(DataSet);
    ValoresPadrao();
    FInserindo = false;
    if (FModoInterno) return;
    // The companions of the new code, empty, ready to be filled.
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("CODIGO")->SetAsString(codigo());
    TabelaDetalhe.ParamByName("SITUACAO")->SetAsInteger(0);
    TabelaDetalhe.Open();
    // These are lists: opened with the new code they return no rows, and they stay without one
    // until the user adds it.
    for (db::TIBDataSet* d : {&TBDescontos, &dstUnidades, &dstImagem, &dstFotoProduto, &dstSeriacao, &dstPromocao,
                              &dstTributacoes, &dstProdutoInsumos})
        abrir(*d, false);
    // Closing first matters when the code is the same as at the last opening, for example empty
    // twice in a row with manual codes. abrir would then take the data set as already open and
    // keep the rows of the abandoned product.
    for (db::TIBDataSet* d : {&dstTributacaoEstado, &dstProdutoAgrotoxico, &dstProdutoVeiculo, &dstProdutoAtivoImob,
                              &dstProdutoArmamento, &dstProdutoMedicamento, &dstProdutoCombustivel,
                              &dstProdutoPapelImune, &dstContabilidade, &dstCustoReposicao, &dstCustoVariavel}) {
        d->Close();
        abrir(*d, true);
    }
    // Each of these gets a row to fill in at once. AntesGravar later removes those that do not
    // apply to the product. The two cost breakdowns are left out and get their row from their own
    // Preparar methods.
    for (db::TIBDataSet* d : {&dstTributacaoEstado, &dstProdutoAgrotoxico, &dstProdutoVeiculo, &dstProdutoAtivoImob,
                              &dstProdutoArmamento, &dstProdutoMedicamento, &dstProdutoCombustivel,
                              &dstProdutoPapelImune, &dstContabilidade})
        preparar(*d);
    // The product is not in the database yet, so the join finds nothing and the row has to be
    // appended.
    dstServicoEspecifico.Close();
    abrir(dstServicoEspecifico, true);
    dstServicoEspecifico.Append();
    AbrirReferencias();
    // The copy comes last, when defaults and companions are already in place, so that what it
    // copies is not overwritten by them.
    CopiarUltimoProduto();
}

// Permission is asked only while browsing, so a call during an edit does not ask again. When it is
// refused, the message is shown and the product stays as it was.
void TDMProdutos::Alterar() {
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() && !Usuario.Master && Usuario.AlterarProduto < 1 &&
        TabelaPrincipal.State() == db::TDataSetState::dsBrowse) {
        const std::string descricao =
            rtl::Format("Alteração de produto: %s - %s",
                        {codigo(), TabelaPrincipal.FieldByName("DESCRICAO")->AsString()});
        if (!autorizar(descricao, [](const TUsuario& a) { return a.Master || a.AlterarProduto >= 1; })) {
            ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
            return;
        }
    }
    TDMCadastro1xNQUARV::Alterar();
    // The base class may leave the product out of edit, and the companions must then not be put in
    // edit on their own.
    if (FModoInterno || !TabelaPrincipal.Active() || TabelaPrincipal.State() != db::TDataSetState::dsEdit) return;
    for (db::TIBDataSet* d : {&dstTributacaoEstado, &dstProdutoAgrotoxico, &dstProdutoVeiculo, &dstProdutoAtivoImob,
                              &dstProdutoArmamento, &dstProdutoMedicamento, &dstProdutoCombustivel,
                              &dstContabilidade})
        preparar(*d);
    PrepararServicoEspecifico();
}

// Follows the same rule as Alterar with the right to delete; a refusal returns false before the
// base class has done anything.
bool TDMProdutos::Excluir() {
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() && !Usuario.Master && !Usuario.ExcluirProduto) {
        const std::string descricao = rtl::Format(
            "Exclusão de produto: %s - %s", {codigo(), TabelaPrincipal.FieldByName("DESCRICAO")->AsString()});
        if (!autorizar(descricao, [](const TUsuario& a) { return a.Master || a.ExcluirProduto; })) {
            ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
            return false;
        }
    }
    return TDMCadastro1xNQUARV::Excluir();
}

// Always asks for an authoriser; the callers test the logged-in user before coming here.
// FSupervisor keeps the code of who allowed the operation and goes back to 0 on a refusal, so an
// earlier authorisation is not carried over. The message to the user is left to the caller.
bool TDMProdutos::autorizar(const std::string& Descricao, const std::function<bool(const TUsuario&)>& Criterio,
                            bool Captura) {
    TUsuario autorizador;
    // The picture of the screen is taken only when asked for; otherwise the handler receives an
    // empty text.
    const int codigoAutorizador = Autorizacao(Descricao, Captura ? CapturarTelaDono() : std::string(), autorizador);
    if (codigoAutorizador < 1 || !Criterio(autorizador)) {
        FSupervisor = 0;
        return false;
    }
    FSupervisor = codigoAutorizador;
    return true;
}

// With no generator and no field, a new record starts without a code and the user types it. Going
// back to automatic restores both names, which must match those set in definirCampos.
void TDMProdutos::SetCodigoManual(bool Valor) {
    FCodigoManual = Valor;
    TabelaPrincipal.GeneratorField.Generator = Valor ? std::string() : std::string("GEN_PRODUTOS_CODIGO");
    TabelaPrincipal.GeneratorField.Field = Valor ? std::string() : std::string("CODIGO");
}

bool TDMProdutos::OutrosPrecosHabilitados() const { return FConfig->HabilitarOutrosPrecos; }

int TDMProdutos::GetTipoProduto() {
    return TipoProdutoDoValor(TabelaPrincipal.FieldByName("TIPO")->AsInteger());
}

void TDMProdutos::ValoresPadrao() {
    db::TIBDataSet& t = TabelaPrincipal;
    // The flag is raised while the defaults are written, so that they are not treated as changes
    // to recalculate. Its former value is restored at the end, which keeps it raised if the caller
    // had already done so.
    const bool antes = FRecalculando;
    FRecalculando = true;
    t.FieldByName("SITUACAO")->SetAsString("A");
    t.FieldByName("TIPO")->SetAsInteger(0);
    t.FieldByName("FRACIONADO")->SetAsString("S");
    for (const char* n : {"PCOMPRA", "IMPOSTOS", "FRETE", "OUTROS", "DESCONTO", "PVISTA", "ESTOQUEMIN", "ESTOQUEMAX",
                          "CARGA_TRIBUTARIA", "BASECALC_COMISSAO"})
        t.FieldByName(n)->SetAsCurrency(Currency());
    for (const char* n : {"DESP_OPERACIONAIS", "OUTRAS_DESPESAS", "CUSTO_VARIAVEL", "PESOLIQ", "PESOBRUTO", "COMISSAO",
                          "COMISSAOP", "IPI", "CEFEM"})
        t.FieldByName(n)->SetAsFloat(0);
    // VEICULO, ARMAMENTO and the other kinds here that come from joins are not written to
    // PRODUTOS. They still need a 0, because AntesGravar reads them to decide which companion rows
    // to remove.
    for (const char* n : {"AGROTOXICO", "VEICULO", "VACINA", "ARMAMENTO", "MEDICAMENTO", "COMBUSTIVEL", "PAPEL_IMUNE",
                          "SERIACAO", "SERVICO_PERIODICO", "USAR_BC_COMISSAO", "VALIDADE", "TIPO_CODBARRA"})
        t.FieldByName(n)->SetAsInteger(0);
    t.FieldByName("REL_FISICO")->SetAsInteger(1);
    // These two are kept by the database and stay out of the writes; the zeros just give the
    // window a value until the first save.
    t.FieldByName("PCUSTOR")->SetAsCurrency(Currency());
    t.FieldByName("PCUSTOG")->SetAsCurrency(Currency());
    const TConfig& c = *FConfig;
    // An empty setting leaves the field null instead of storing an empty code.
    if (!c.IPI_CST.empty()) t.FieldByName("IPI_CST")->SetAsString(c.IPI_CST);
    if (!c.PIS_CST.empty()) t.FieldByName("PIS_CST")->SetAsString(c.PIS_CST);
    if (!c.COFINS_CST.empty()) t.FieldByName("COFINS_CST")->SetAsString(c.COFINS_CST);
    if (c.CSOSN != 0) t.FieldByName("CSOSN")->SetAsInteger(c.CSOSN);
    FRecalculando = antes;
}

// ---- Saving -------------------------------------------------------------------

// A product takes its section, unit, tax rule and supplier from their
// registers, which a new database has empty: the refusal names each register the product
// still lacks and where it is, at once, before the field-by-field check.
void TDMProdutos::PostarDataSets() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (t.Active() && db::InEditModes(t.State())) {
        // Brings what is still being typed in the focused control into its field, so that the test
        // below does not take it for empty.
        t.UpdateRecord();
        struct TCadastroDoProduto {
            db::TIBDataSet* Dados;
            const char* Campo;
            const char* Tabela;   // a name of this list, never from data
            const char* Onde;
        };
        // The tax rule of the company's state is the one its first sale asks
        // (the counter refuses an item without it).
        const TCadastroDoProduto cadastros[] = {
            {&t, "SECAO", "SECOES", "a seção em Cadastros -> Seções"},
            {&t, "UNIDADE", "UNIDADES", "a unidade em Cadastros -> Unidades de medida"},
            {&dstTributacaoEstado, "TRIB_SAIDA", "TRIBUTACOES",
             "a tributação em Cadastros -> Outros cadastros -> Tributações"},
            {&t, "FORNECEDOR_CUSTO", "FORNECEDORES", "o fornecedor em Cadastros -> Pessoas, marcado \"Fornecedor\""},
        };
        const db::TField* primeiro = nullptr;
        std::string rotulo;
        std::vector<std::string> faltam;
        for (const TCadastroDoProduto& c : cadastros) {
            db::TIBDataSet& d = *c.Dados;
            // A field counts as missing when its data set is closed, when it is being browsed
            // without rows, or when the field is null. The state is checked with IsEmpty because a
            // row still being inserted may already have the value.
            const bool semValor = !d.Active() || (d.State() == db::TDataSetState::dsBrowse && d.IsEmpty()) ||
                                  d.FieldByName(c.Campo)->IsNull();
            if (!semValor) continue;
            // One row is enough to know that the register is in use. The question goes in a
            // transaction of its own and does not touch the pending edits.
            const bool vazio = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                q.SQL().SetText(std::string("select first 1 1 from ") + c.Tabela);
                q.ExecQuery();
                return q.Eof();
            });
            // If the register has rows, the user simply has not chosen one, and that is left to
            // the field check of the base class.
            if (!vazio) continue;
            // The focus and the field name in the message go to the first gap found, while the
            // later ones are only added to the list. When the tax data set is closed there is no
            // field to ask, hence the fixed label.
            if (faltam.empty()) {
                if (d.Active()) primeiro = d.FieldByName(c.Campo);
                rotulo = d.Active() ? primeiro->DisplayLabel() : std::string("Tributação");
            }
            faltam.push_back(c.Onde);
        }
        if (!faltam.empty()) {
            std::string lista = faltam.front();
            // The last entry is joined with "e" and the others with commas: three registers read
            // "X, Y e Z" and two read "X e Y".
            for (size_t i = 1; i < faltam.size(); ++i) lista += (i + 1 == faltam.size() ? " e " : ", ") + faltam[i];
            // The focus is moved before the exception, since nothing after the throw would run.
            if (primeiro) FocarCampoNaTela(*primeiro);
            throw rtl::Exception(rtl::Format(
                "Informe o valor do campo '%s'. O banco de dados ainda não tem o que o produto pede: cadastre %s, "
                "e escolha-os no produto",
                {rotulo, lista}));
        }
    }
    TDMCadastro1xNQUARV::PostarDataSets();
}

// Makes the companions agree with the product before anything is written: a kind whose flag is 0
// loses its row, and rows prepared but left empty are dropped. Nothing is done when the base class
// cancels the save or in internal mode.
void TDMProdutos::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar || FModoInterno) return;
    // Runs before the clean-up, so that the references are settled when the data sets are written.
    GerarReferenciasAutomaticas();
    db::TIBDataSet& t = TabelaPrincipal;
    auto zero = [&](const char* n) { return t.FieldByName(n)->AsInteger() == 0; };
    if (zero("AGROTOXICO")) excluirSeExiste(dstProdutoAgrotoxico);
    if (zero("VEICULO")) excluirSeExiste(dstProdutoVeiculo);
    // The fixed asset has no flag of its own; its row is kept only for products of type 8.
    if (GetTipoProduto() != 8) excluirSeExiste(dstProdutoAtivoImob);
    if (zero("ARMAMENTO")) excluirSeExiste(dstProdutoArmamento);
    if (zero("MEDICAMENTO")) excluirSeExiste(dstProdutoMedicamento);
    if (zero("COMBUSTIVEL")) excluirSeExiste(dstProdutoCombustivel);
    if (zero("PAPEL_IMUNE")) excluirSeExiste(dstProdutoPapelImune);
    // Accounting data with none of its three accounts has nothing to store. An existing row is
    // deleted, while a row that is only being inserted, treated in the branch below, is cancelled.
    if (dstContabilidade.Active() && !dstContabilidade.IsEmpty()) {
        bool vazia = true;
        for (const char* n : {"CONTA_CONTABIL_INVENTARIO", "CONTA_CONTABIL_RECEITAS", "CONTA_CONTABIL_DESPESAS"})
            vazia = vazia && dstContabilidade.FieldByName(n)->IsNull();
        if (vazia) excluirSeExiste(dstContabilidade);
    } else if (dstContabilidade.Active() && dstContabilidade.State() == db::TDataSetState::dsInsert) {
        bool vazia = true;
        for (const char* n : {"CONTA_CONTABIL_INVENTARIO", "CONTA_CONTABIL_RECEITAS", "CONTA_CONTABIL_DESPESAS"})
            vazia = vazia && dstContabilidade.FieldByName(n)->IsNull();
        if (vazia) dstContabilidade.Cancel();
    }
    // Looks at the row if there is one to read, whether stored, supplied by the join or still
    // being inserted.
    if ((dstServicoEspecifico.Active() && !dstServicoEspecifico.IsEmpty()) || EmEdicaoProduto(dstServicoEspecifico)) {
        db::TIBDataSet& s = dstServicoEspecifico;
        const bool nenhum = s.FieldByName("FRETE")->AsInteger() == 0 && s.FieldByName("SEGURO")->AsInteger() == 0 &&
                            s.FieldByName("DESPESA")->AsInteger() == 0;
        if (nenhum) {
            // The cancel takes back the pending edit, so it is not written as well. The delete
            // then applies only if the table really has the row: a product that never had the
            // three options leaves no trace, and one that lost them loses its row.
            if (EmEdicaoProduto(s)) s.Cancel();
            if (!s.IsEmpty() && s.FieldByName("EXISTE_REGISTRO")->AsInteger() == 1) s.Delete();
        }
    }
    // Single-row companions prepared but left empty are not written.
    for (db::TIBDataSet* d : {&dstTributacaoEstado})
        if (d->Active() && d->State() == db::TDataSetState::dsInsert && d->FieldByName("TRIB_SAIDA")->IsNull())
            d->Cancel();
    // An own rate is kept only under CST 02, 03, 51 or 52. If a product goes from 02 with a rate
    // of 3 to 01, the 3 is cleared; if it stayed, the main select would prefer it to the company's
    // rate.
    if (EmEdicaoProduto(t)) {
        if (!CSTComAliquotaPropria(rtl::Trim(t.FieldByName("PIS_CST")->AsString())))
            t.FieldByName("PIS_ALIQUOTA")->Clear();
        if (!CSTComAliquotaPropria(rtl::Trim(t.FieldByName("COFINS_CST")->AsString())))
            t.FieldByName("COFINS_ALIQUOTA")->Clear();
    }
}

// The barcode kinds of the additional units go with the save's transaction:
// a save that fails leaves them as they were.
void TDMProdutos::AntesConfirmar() {
    // Each unit's kind becomes one setting. Kind 0 deletes the setting instead of storing it,
    // because the select of the units already reads a missing one as 0.
    TDMCadastro1xNQUARV::AntesConfirmar();
    if (!dstUnidades.Active() || dstUnidades.IsEmpty()) return;
    // Both statements run on TRLocal, the transaction of the product itself, and are prepared once
    // for the whole walk.
    db::TIBSQL gravar(FBancoDados, &TRLocal), excluir(FBancoDados, &TRLocal);
    gravar.SQL().SetText(
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values (:NOME, 0, :VALOR) matching (NOME)");
    excluir.SQL().SetText("delete from CONFIGURACAO where NOME = :NOME");
    // The walk moves the cursor of the units, so the row is marked here and restored at the end.
    // The display stays suspended until after that, as the guard is released when the method
    // returns, and the grid does not show the movement.
    const db::TBookmark marca = dstUnidades.GetBookmark();
    TSemControles semControles(dstUnidades);
    for (dstUnidades.First(); !dstUnidades.Eof(); dstUnidades.Next()) {
        // Unit CX of product 123 gives "produtos_unidades.123.CX.tipo_codbarra", the same name
        // that definirUnidadesCustos looks up.
        const std::string nome = "produtos_unidades." + codigo() + "." +
                                 dstUnidades.FieldByName("UNIDADE")->AsString() + ".tipo_codbarra";
        const int tipo = dstUnidades.FieldByName("TIPO_CODBARRA")->AsInteger();
        if (tipo == 0) {
            excluir.ParamByName("NOME")->SetAsString(nome);
            excluir.ExecQuery();
        } else {
            gravar.ParamByName("NOME")->SetAsString(nome);
            gravar.ParamByName("VALOR")->SetAsString(std::to_string(tipo));
            gravar.ExecQuery();
        }
    }
    if (dstUnidades.BookmarkValid(marca)) dstUnidades.GotoBookmark(marca);
}

// The marks of the edit are cleared in every mode; the rest needs an open product and is skipped
// in internal mode.
void TDMProdutos::AposGravar() {
    TDMCadastro1xNQUARV::AposGravar();
    FPromocaoLiberada = false;
    FResumoAlterado = false;
    if (!FModoInterno && TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) {
        // Reads the saved row again through the statement built in lerConfiguracao, which brings
        // in the columns kept by the database and the joined descriptions.
        TabelaPrincipal.Refresh();
        // Has to be closed first: for the same code abrir would leave it as it is, and
        // EXISTE_REGISTRO would still tell the situation before the save.
        dstServicoEspecifico.Close();
        AbrirServicoEspecifico();
        // The saved price and factor become the new starting point, so the next edit is compared
        // with them and not with the values first read.
        FPVistaLido = TabelaPrincipal.FieldByName("PVISTA")->AsCurrency();
        FFatorLido = TabelaPrincipal.FieldByName("FATOR_UNIDADE")->AsFloat();
    }
}

}  // namespace quarv
