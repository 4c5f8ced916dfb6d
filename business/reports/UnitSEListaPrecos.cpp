/*
 * Prints the price list in one of two ways from a single selection form. The form loads its last
 * choices from ini files and stored settings, keeps dependent controls enabled or cleared, and
 * saves the choices again before printing. For the second report it gathers them into an options
 * record, and MontarListaPrecos runs the query and writes a fixed-width text page line by line.
 * For the first it passes named parameters to the report "ListaPrecos1". Line spacing reaches the
 * text page through the stored setting and not the options, so saving has to come before building.
 */
#include "business/reports/UnitSEListaPrecos.h"

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/EdicaoMemoIni.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FornecedoresDados.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

namespace {

constexpr const char* SecaoLP = "ListaPrecos";
constexpr const char* ChaveEspacamento = "lista_precos.usar_espacamento_duplo";
constexpr const char* ChaveMostrarEstoque = "lista_precos.mostrar_estoque";
// Item index in CBRelatorio of the report built here as text; index 0 goes to the report called by
// name.
constexpr int ListaTexto = 1;
// Position in cbCodIdentificacao, which is also the index into the title, condition and column
// arrays; these have to keep the same order.
constexpr int IdentCodBarras = 2;
// Reaching this line turns the page. The page is created with 66 lines, so the closing rule can
// still be written after the last product.
constexpr int UltimaLinha = 64;

std::string lerTexto(const char* nome, const std::string& padrao, bool gravar, int tipo = TipoConfigTexto) {
    std::string v;
    LerConfiguracao(nome, padrao, gravar, v, nullptr, tipo);
    return v;
}

// Double spacing is the default when the setting is missing. Text that is not a number counts as
// 0, so it gives single spacing.
bool espacamentoDuplo() { return rtl::StrToIntDef(rtl::Trim(lerTexto(ChaveEspacamento, "1", true)), 0) != 0; }

// Cuts and then pads, so a long value cannot push the following columns: with a width of 3,
// "ABCDE" becomes "ABC" and "A" becomes "A" and two blanks.
std::string campo(std::string_view texto, int largura) { return rtl::PadRight(rtl::Copy(texto, 1, largura), largura); }

// A number right-aligned in 10 columns and a blank.
std::string numero(double v, const char* mascara) { return rtl::PadLeft(rtl::FormatFloat(mascara, v), 10) + " "; }

// The column titles of the page.
std::string titulos(const TOpcoesListaPrecos& o, const std::vector<std::string>& nomesPrecos) {
    // The pieces follow the order of the row text in MontarListaPrecos, and a column added there
    // needs its title here. Number titles take 11 characters, the same as the 10 plus a blank that
    // numero produces. Identificacao indexes the array directly and must be 0 to 2.
    static const char* ident[] = {"CÓDIGO", "REFERÊNCIA", "CÓD. BARRAS"};
    std::string t = campo(ident[o.Identificacao], 14) + "DESCRIÇÃO                                 EMBALAGEM  UND   ";
    if (o.MostrarCodBarras) t += " CÓD. BARRAS   ";
    if (o.MostrarEstoque) t += "    ESTOQUE";
    if (o.MostrarCusto) t += "      CUSTO";
    for (int n = 0; n < MaximoPrecosLista; ++n) {
        // A negative slot has no column. Slot value 0 is the cash price with a fixed title; a
        // higher value shows the table's name, cut to 11 characters and aligned right over its
        // numbers.
        if (o.Precos[n] < 0) continue;
        t += o.Precos[n] == 0 ? std::string("    A VISTA") : rtl::PadLeft(rtl::Copy(nomesPrecos[n], 1, 11), 11);
        if (o.MostrarPrecoUnit) t += "   UNITÁRIO";
    }
    return t;
}

}  // namespace

// Builds the query from the options, runs it, takes the page width from the title line and then
// writes header, groups, products and remarks. The variable linha holds the next free line
// throughout, and each step that writes has to move it on.
TPaginaTexto MontarListaPrecos(const TOpcoesListaPrecos& o) {
    // Comes from the stored setting, so a caller that wants the current choice must save it first,
    // as VisualizaImprime does.
    const bool duplo = espacamentoDuplo();
    db::TIBDatabase* bd = GetBancoDados();
    db::TIBTransaction tr(bd);
    // The product query stays open during the whole listing, so the names of the price tables need
    // a statement of their own.
    db::TIBSQL q(bd, &tr), qp(bd, &tr);
    // The price columns read the slot's table (0 the cash price); an empty
    // slot (-1) finds none.
    std::string sql = "select PR.SECAO, SE.DESCRICAO as DESCSECAO, PR.CODIGO, PR.DESCRICAO, PR.FORNECEDOR_CUSTO,\n"
                      "  FO.NOME_RAZAOSOCIAL NOME_FORNECEDOR, PR.PRIMREF, PR.CODIGO_BARRAS, PR.EMBALAGEM, PR.UNIDADE,\n"
                      "  PR.FATOR_UNIDADE, PR.ESTOQUEC, PR.PCUSTOG";
    // Parameters and result columns are numbered from 1, while the slots in o.Precos start at 0;
    // PRECO1 is therefore slot 0.
    for (int n = 1; n <= MaximoPrecosLista; ++n) {
        const std::string p = ":PRECO" + std::to_string(n);
        sql += ",\n  case when cast(" + p + " as integer) = 0 then PR.PVISTA else (select VALOR from PRODUTOS_PRECOS PP"
               " where PP.PRODUTO = PR.CODIGO and PP.PRECO = " + p + ") end as PRECO" + std::to_string(n);
    }
    // A list identified by reference or barcode leaves out products that have none, as the
    // identifying column would be blank.
    static const char* identificacao[] = {"and (PR.CODIGO is not null)", "and (PR.PRIMREF is not null)",
                                          "and (PR.CODIGO_BARRAS is not null)"};
    sql += "\nfrom PRODUTOS PR\n"
           "inner join SECOES SE on (PR.SECAO = SE.CODIGO)\n"
           "inner join PESSOAS FO on (FO.CODIGO = PR.FORNECEDOR_CUSTO)\n"
           "where (PR.SECAO = :SECAO or :SECAO = 0)\n"
           "and (PR.FORNECEDOR_CUSTO = :FORNECEDOR or :FORNECEDOR = 0)\n"
           "and (PR.TIPO <> 9 or :LISTAR_SERVICOS = 'S')\n";
    if (o.SoAtivos) sql += "and (PR.SITUACAO = 'A')\n";
    // With SOESTOQUE at 'S' a product needs stock above zero and ESTOQUEC not below its minimum: 4
    // against a minimum of 5 is left out. With 'N' the condition has no effect.
    sql += "and (((PR.ESTOQUE > 0) and (PR.ESTOQUEC >= PR.ESTOQUEMIN)) or :SOESTOQUE = 'N')\n";
    // An index outside 0 to 2 falls back to the condition on the code.
    sql += std::string(identificacao[o.Identificacao >= 0 && o.Identificacao <= 2 ? o.Identificacao : 0]) + "\n";
    // Using exists lists a product once however many purchases in the period contain it. Purchases
    // of type 'PC' or 'RA' do not count as an entry.
    sql += "and (:temENTRADA = 0 or exists (\n"
           "  select PRODUTO\n"
           "  from COMPRAS CP\n"
           "  inner join ITCOMPRA ITC on (CP.NUMPEDIDO = ITC.NUMPEDIDO)\n"
           "  where not CP.TIPO in ('PC', 'RA')\n"
           "  and CP.DATAENTRADA between coalesce (:DATAINI, CP.DATAENTRADA) and coalesce(:DATAFIN, CP.DATAENTRADA)\n"
           "  and ITC.PRODUTO = PR.CODIGO\n"
           "  )\n"
           ")\n"
           "order by ";
    // The ordering has to put the rows of a group together, because the loop below starts a new
    // group as soon as the code changes. The code follows the name so that two suppliers or
    // sections with equal names are not mixed.
    if (o.AgruparFornecedor) sql += "FO.NOME_RAZAOSOCIAL, PR.FORNECEDOR_CUSTO, ";
    if (o.AgruparSecao) sql += "SE.DESCRICAO, PR.SECAO, ";
    sql += "PR.DESCRICAO, PR.CODIGO";
    q.SQL().SetText(sql);
    // The entry filter needs both dates. With only one set, temENTRADA is 0 and the dates have no
    // influence on the result.
    const bool comDatas = o.DataInicial != 0 && o.DataFinal != 0;
    db::TTransactionGuard leitura(tr);
    for (int n = 1; n <= MaximoPrecosLista; ++n) q.ParamByName("PRECO" + std::to_string(n))->SetAsInteger(o.Precos[n - 1]);
    q.ParamByName("temENTRADA")->SetAsInteger(comDatas ? 1 : 0);
    if (o.DataInicial != 0) q.ParamByName("DATAINI")->SetAsDate(o.DataInicial);
    else q.ParamByName("DATAINI")->Clear();
    if (o.DataFinal != 0) q.ParamByName("DATAFIN")->SetAsDate(o.DataFinal);
    else q.ParamByName("DATAFIN")->Clear();
    q.ParamByName("SOESTOQUE")->SetAsString(o.SoComEstoque ? "S" : "N");
    q.ParamByName("SECAO")->SetAsInteger(o.Secao);
    q.ParamByName("FORNECEDOR")->SetAsInteger(o.Fornecedor);
    q.ParamByName("LISTAR_SERVICOS")->SetAsString(o.ListarServicos ? "S" : "N");
    q.ExecQuery();
    // The names of the price tables of the titles.
    std::vector<std::string> nomes(MaximoPrecosLista);
    qp.SQL().SetText("select DESCRICAO from PRECOS where CODIGO = :PRECO");
    for (int n = 0; n < MaximoPrecosLista; ++n) {
        // Empty slots have no name to look up and the cash price has a fixed title. A table that
        // is not found leaves its title blank.
        if (o.Precos[n] <= 0) continue;
        qp.ParamByName("PRECO")->SetAsInteger(o.Precos[n]);
        qp.ExecQuery();
        if (!qp.Eof()) nomes[n] = qp.Fields(0)->AsString();
        // The statement has to be closed before the next turn executes it again.
        qp.Close();
    }
    const std::string linhaTitulos = titulos(o, nomes);
    const int l = rtl::Length(linhaTitulos);
    // Picks the narrowest page that holds the title line: 75 characters fit in 80 columns, 90 need
    // 96, and anything above 96 gets 136. The third constructor argument rises with the width.
    const int w = l > 96 ? 136 : l > 80 ? 96 : 80;
    TPaginaTexto pg(66, w, w == 136 ? 17 : w == 96 ? 12 : 10, 6);
    const std::string tracos(static_cast<size_t>(w), '-');
    int pagina = 1, linha = 1;
    const std::string empresa = Parametros().GetNome(), hoje = rtl::FormatDateTime("dd/mm/yyyy", DiaLoja(GetBancoDados()));
    auto cabecalho = [&] {
        pg.Escrever(1, 1, hoje);
        pg.Escrever(1, 16, rtl::PadCenter(rtl::Copy(empresa, 1, w - 30), w - 30));
        const std::string folha = "Página: " + rtl::FormatFloat("###0", pagina);
        pg.Escrever(1, w - rtl::Length(folha) + 1, folha);
        const std::string titulo = comDatas ? "LISTA DE PREÇOS - PRODUTOS COM ENTRADA ENTRE " + rtl::DateToStr(o.DataInicial) +
                                                  " E " + rtl::DateToStr(o.DataFinal)
                                            : std::string("LISTA DE PREÇOS");
        pg.Escrever(2, 1, rtl::PadCenter(titulo, w));
        pg.Escrever(3, 1, tracos);
        pg.Escrever(4, 1, linhaTitulos);
        pg.Escrever(5, 1, tracos);
        linha = 6;
    };
    // The number goes up before the header is written, as the header prints it.
    auto novaPagina = [&] {
        ++pagina;
        pg.NovaPagina();
        cabecalho();
    };
    cabecalho();
    // Kept outside the loop, while secaoImpressa starts again at 0 for each group. The value 0
    // stands for no heading printed yet.
    int fornecedorImpresso = 0;
    while (!q.Eof()) {
        const int secao = q.FieldByName("SECAO")->AsInteger(), fornecedor = q.FieldByName("FORNECEDOR_CUSTO")->AsInteger();
        int secaoImpressa = 0;
        // Compares the row the query is on now with the codes taken when the group began. Section
        // wins if both groupings are set; with neither, the inner loop runs through the whole
        // result.
        auto doGrupo = [&] {
            if (o.AgruparSecao) return q.FieldByName("SECAO")->AsInteger() == secao;
            if (o.AgruparFornecedor) return q.FieldByName("FORNECEDOR_CUSTO")->AsInteger() == fornecedor;
            return true;
        };
        // The end test must come first, because doGrupo reads the current row.
        while (!q.Eof() && doGrupo()) {
            static const char* colunaIdent[] = {"CODIGO", "PRIMREF", "CODIGO_BARRAS"};
            std::string texto = campo(q.FieldByName(colunaIdent[o.Identificacao])->AsString(), 14) +
                                campo(q.FieldByName("DESCRICAO")->AsString(), 42) +
                                campo(q.FieldByName("EMBALAGEM")->AsString(), 11) +
                                campo(q.FieldByName("UNIDADE")->AsString(), 7);
            if (o.MostrarCodBarras) texto += campo(q.FieldByName("CODIGO_BARRAS")->AsString(), 15);
            if (o.MostrarEstoque) texto += numero(q.FieldByName("ESTOQUEC")->AsFloat(), ",0.###");
            if (o.MostrarCusto) texto += numero(q.FieldByName("PCUSTOG")->AsFloat(), ",0.00");
            bool comPreco = false;
            for (int n = 1; n <= MaximoPrecosLista; ++n) {
                const rtl::Currency preco = q.FieldByName("PRECO" + std::to_string(n))->AsCurrency();
                // Looks at the price before empty slots are skipped; those find no price and so do
                // not make the product count as priced.
                comPreco = comPreco || preco > rtl::Currency();
                if (o.Precos[n - 1] < 0) continue;
                texto += numero(preco.ToDouble(), ",0.00");
                if (o.MostrarPrecoUnit) {
                    // The price divided by the units in the package: 24.00 with a factor of 12
                    // prints 2.00. A factor of zero prints the price itself instead of dividing.
                    const double fator = q.FieldByName("FATOR_UNIDADE")->AsFloat();
                    texto += numero(fator != 0 ? preco.ToDouble() / fator : preco.ToDouble(), ",0.00");
                }
            }
            // Has to come before the headings, so that a group whose products all lack a price
            // prints no heading. The query must advance here, or the loop would stay on the same
            // row.
            if (o.SoComPreco && !comPreco) {
                q.Next();
                continue;
            }
            if (o.AgruparSecao && secao != secaoImpressa) {
                pg.Escrever(linha, 5, "SEÇÃO: " + rtl::FormatFloat("00000", secao) + "     " +
                                          q.FieldByName("DESCSECAO")->AsString());
                pg.Escrever(++linha, 1, tracos);
                ++linha;
                secaoImpressa = secao;
            } else if (o.AgruparFornecedor && fornecedor != fornecedorImpresso) {
                pg.Escrever(linha, 5, "FORNECEDOR: " + rtl::FormatFloat("00000", fornecedor) + "     " +
                                          q.FieldByName("NOME_FORNECEDOR")->AsString());
                pg.Escrever(++linha, 1, tracos);
                ++linha;
                fornecedorImpresso = fornecedor;
            }
            pg.Escrever(linha, 1, texto);
            linha += duplo ? 2 : 1;
            q.Next();
            if (linha >= UltimaLinha && !q.Eof()) novaPagina();
        }
        // The rule separates two groups, so it needs another row to follow and a heading printed
        // for this group; a group skipped entirely leaves no rule behind.
        if (!q.Eof() && ((o.AgruparSecao && secao == secaoImpressa) ||
                         (o.AgruparFornecedor && fornecedor == fornecedorImpresso))) {
            pg.Escrever(linha, 1, tracos);
            ++linha;
        }
    }
    pg.Escrever(linha, 1, tracos);
    linha += 2;
    bool temObservacao = false;
    // Remarks made up of blanks alone do not bring up the heading.
    for (const std::string& s : o.Observacoes) temObservacao = temObservacao || !rtl::Trim(s).empty();
    if (temObservacao) {
        if (linha > UltimaLinha - 1) novaPagina();
        pg.Escrever(linha, 1, "OBSERVAÇÕES:");
        linha += 2;
        // Works on a copy of each remark, because QuebrarTexto has to take the piece it returns
        // off resto for the loop to end. An empty remark prints nothing.
        for (std::string resto : o.Observacoes)
            while (!resto.empty()) {
                pg.Escrever(linha, 1, QuebrarTexto(resto, w));
                linha += 2;
                if (linha >= UltimaLinha) novaPagina();
            }
    }
    q.Close();
    // The transaction spans both queries and is committed once the reading is over.
    leitura.Commit();
    return pg;
}

void ImprimirListaPrecos(const TOpcoesListaPrecos& Opcoes) {
    ImprimirPaginaTexto(MontarListaPrecos(Opcoes), "Lista de Preços", Opcoes.Visualizar);
}

TFormSEListaPrecos::TFormSEListaPrecos(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEListaPrecos");
    SetCaption("Lista de Preços - Seleção");
    SetClientWidth(680);
    SetClientHeight(660);
    // The two data modules are created without an owner, so the destructor has to free them.
    FDMSecoes = ui::New<TDMSecoes>(nullptr);
    auto* fornecedores = ui::New<TDMFornecedores>(nullptr);
    // Lets the filter also find suppliers that are inactive.
    fornecedores->SetMostrarInativos(true);
    FDMFornecedores = fornecedores;
    int y = 8;
    FrameSecao = ColocarFrame<TFrameFiltroCampoEstrangeiro>(SbSelecao, this, "FrameSecao", 8, y);
    FrameSecao->Inicializar("Seção", FDMSecoes, "CODIGO", "DESCRICAO", "00000");
    y += FrameSecao->Height() + 4;
    FrameFornecedor = ColocarFrame<TFrameFiltroCampoEstrangeiro>(SbSelecao, this, "FrameFornecedor", 8, y);
    FrameFornecedor->Inicializar("Fornecedor", FDMFornecedores, "CODIGO", "NOME_RAZAOSOCIAL", "00000");
    y += FrameFornecedor->Height() + 4;
    frameFiltroDataIniFin = QuadroPeriodo(this, SbSelecao, "frameFiltroDataIniFin", 8, y, &FDataInicial, &FDataFinal);
    frameFiltroDataIniFin->SetCaption("Entrada");
    y += frameFiltroDataIniFin->Height() + 6;
    auto combo = [&](const char* nome, const char* rotulo, int x, std::initializer_list<const char*> itens) {
        ui::Place<ui::TLabel>(SbSelecao, this, std::string("lbl") + nome, x, y + 3, 110, 13, rotulo);
        auto* c = ui::Place<ui::TComboBox>(SbSelecao, this, nome, x + 114, y, 140, 21);
        c->SetStyle(ui::csDropDownList);
        for (const char* i : itens) c->Items().Add(i);
        // Both combos share the handler, since the identification chosen also decides whether the
        // barcode column makes sense. The handler touches controls created later, so no item is
        // selected until NovaSelecao.
        c->OnChange = [this](ui::TObject*) { CBRelatorioChange(); };
        return c;
    };
    CBRelatorio = combo("CBRelatorio", "Relatório:", 8, {"Lista de Preços 1", "Lista de Preços 2"});
    cbCodIdentificacao = combo("cbCodIdentificacao", "Cód. Identificação:", 300, {"Código", "Referência", "Cód. Barras"});
    y += 30;
    auto caixa = [&](const char* nome, int x, const char* texto) {
        return ui::Place<ui::TCheckBox>(SbSelecao, this, nome, x, y, 260, 17, texto);
    };
    const int y0 = y;
    chkSemPreco = caixa("chkSemPreco", 8, "Listar produtos sem preço");
    y += 21;
    chkSemEstoque = caixa("chkSemEstoque", 8, "Listar produtos com estoque baixo");
    y += 21;
    chkInativos = caixa("chkInativos", 8, "Listar produtos inativos");
    y += 21;
    chkServicos = caixa("chkServicos", 8, "Listar serviços");
    y += 21;
    chkAgruparSecao = caixa("chkAgruparSecao", 8, "Agrupar por seção");
    y += 21;
    chkAgruparFornecedor = caixa("chkAgruparFornecedor", 8, "Agrupar por fornecedor");
    y = y0;
    chkMostrarPrecoUnit = caixa("chkMostrarPrecoUnit", 300, "Mostrar preço unitário");
    y += 21;
    chkMostrarCodigoBarras = caixa("chkMostrarCodigoBarras", 300, "Mostrar código de barras");
    y += 21;
    chkMostrarEstoque = caixa("chkMostrarEstoque", 300, "Mostrar estoque");
    y += 21;
    chkMostrarPrecoCusto = caixa("chkMostrarPrecoCusto", 300, "Mostrar preço de custo");
    y += 21;
    chkUsarEspacamentoDuplo = caixa("chkUsarEspacamentoDuplo", 300, "Usar espaçamento duplo entre linhas");
    // Continues below the left column, the longer one with six boxes of 21 each: from y0 = 200 the
    // next control goes to 200 + 126 + 6 = 332.
    y = y0 + 6 * 21 + 6;
    for (ui::TCheckBox* c : {chkAgruparSecao, chkAgruparFornecedor})
        c->OnClick = [this](ui::TObject* Sender) { MarcarExclusivo(Sender, {chkAgruparSecao, chkAgruparFornecedor}); };
    frameFiltroPrecos = ColocarFrame<TframeFiltroPrecos>(SbSelecao, this, "frameFiltroPrecos", 8, y);
    // The frame works directly on this form's price slots, which Opcoes copies and
    // VisualizaImprime saves.
    frameFiltroPrecos->FPrecos = &FPrecosLista;
    frameFiltroPrecos->OnAlterado = [this](ui::TObject*) { AtualizarPrecoUnitario(); };
    y += frameFiltroPrecos->Height() + 6;
    FrameObservacoes = ColocarFrame<TFrameEdicaoMemoIni>(SbSelecao, this, "FrameObservacoes", 8, y);
    FrameObservacoes->Inicializar("Observações", SecaoLP, SecaoLP, "Observacoes");
    NovaSelecao();
}

TFormSEListaPrecos::~TFormSEListaPrecos() {
    ui::Free(FDMSecoes);
    ui::Free(FDMFornecedores);
}

// Enables what the text report can use and unchecks the boxes that become disabled, so that Opcoes
// does not pick up a hidden choice. The barcode column is also switched off when the barcode
// already identifies the product.
void TFormSEListaPrecos::CBRelatorioChange() {
    const bool texto = CBRelatorio->ItemIndex() == ListaTexto;
    frameFiltroPrecos->SetEnabled(texto);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{chkUsarEspacamentoDuplo, chkMostrarEstoque,
                                                              cbCodIdentificacao, chkMostrarPrecoCusto})
        c->SetEnabled(texto);
    chkMostrarCodigoBarras->SetEnabled(texto && cbCodIdentificacao->ItemIndex() != IdentCodBarras);
    for (ui::TCheckBox* c : {chkUsarEspacamentoDuplo, chkMostrarEstoque, chkMostrarPrecoCusto, chkMostrarCodigoBarras})
        if (!c->Enabled()) c->SetChecked(false);
    AtualizarPrecoUnitario();
}

// A unit price column is offered only for the text report with exactly one price in the list;
// adding a second price disables the box and clears it.
void TFormSEListaPrecos::AtualizarPrecoUnitario() {
    chkMostrarPrecoUnit->SetEnabled(CBRelatorio->ItemIndex() == ListaTexto &&
                                    frameFiltroPrecos->LsPrecos->Items().Count() == 1);
    if (!chkMostrarPrecoUnit->Enabled()) chkMostrarPrecoUnit->SetChecked(false);
}

void TFormSEListaPrecos::NovaSelecao() {
    FrameSecao->Limpar();
    FrameFornecedor->Limpar();
    frameFiltroDataIniFin->Limpar();
    rtl::TCustomIniFile &todos = GetIniFile2(), &ini = GetIniFile();
    // The value from GetIniFile wins, then the one from GetIniFile2, then the default.
    // "ListarServicos" missing from both therefore comes up checked.
    auto ambos = [&](const char* chave, bool padrao) { return ini.ReadBool(SecaoLP, chave, todos.ReadBool(SecaoLP, chave, padrao)); };
    chkSemPreco->SetChecked(ambos("ListarSemPreco", false));
    chkSemEstoque->SetChecked(ambos("ListarEstoqueBaixo", false));
    chkInativos->SetChecked(ambos("ListarInativos", false));
    chkServicos->SetChecked(ambos("ListarServicos", true));
    chkAgruparSecao->SetChecked(ambos("AgruparSecao", true));
    chkAgruparFornecedor->SetChecked(ini.ReadBool(SecaoLP, "AgruparFornecedor", false));
    const int ident = ini.ReadInteger(SecaoLP, "CodIdentificacao", 0);
    // A stored index outside the list falls back to the first item, which keeps the array lookups
    // in MontarListaPrecos within 0 to 2.
    cbCodIdentificacao->SetItemIndex(ident >= 0 && ident <= 2 ? ident : 0);
    chkMostrarCodigoBarras->SetChecked(ini.ReadBool(SecaoLP, "MostrarCodBarras", false));
    frameFiltroPrecos->Carregar();
    const int relatorio = ini.ReadInteger(SecaoLP, "Relatorio", todos.ReadInteger(SecaoLP, "Relatorio", 0));
    CBRelatorio->SetItemIndex(relatorio >= 0 && relatorio <= 1 ? relatorio : 0);
    // Needs the report, the identification and the price list loaded above, as it derives the
    // enabled state from the three.
    CBRelatorioChange();
    FrameObservacoes->Carregar("Padrão");
    AtualizarPrecoUnitario();
    // These two come after CBRelatorioChange, which would uncheck them while the first report is
    // selected. Loaded here they keep the stored value, and printing writes that same value back.
    chkMostrarPrecoCusto->SetChecked(ini.ReadBool(SecaoLP, "MostrarPrecoCusto", false));
    chkUsarEspacamentoDuplo->SetChecked(espacamentoDuplo());
    TFormMSelecRel::NovaSelecao();
    if (FrameSecao->CanFocus()) FrameSecao->SetFocus();
}

TOpcoesListaPrecos TFormSEListaPrecos::Opcoes(bool Visualizar) const {
    TOpcoesListaPrecos o;
    o.Secao = FrameSecao->GetCodigo();
    o.Fornecedor = FrameFornecedor->GetCodigo();
    const rtl::TStringList& linhas = FrameObservacoes->GetLinhas();
    for (int i = 0; i < linhas.Count(); ++i) o.Observacoes.push_back(linhas[i]);
    o.Visualizar = Visualizar;
    o.MostrarCodBarras = chkMostrarCodigoBarras->Checked();
    o.MostrarEstoque = chkMostrarEstoque->Checked();
    o.MostrarCusto = chkMostrarPrecoCusto->Checked();
    o.MostrarPrecoUnit = chkMostrarPrecoUnit->Checked();
    o.ListarServicos = chkServicos->Checked();
    // The boxes widen the list while the options narrow it, so these three are inverted: leaving
    // "Listar produtos inativos" unchecked sets SoAtivos.
    o.SoAtivos = !chkInativos->Checked();
    o.SoComEstoque = !chkSemEstoque->Checked();
    o.SoComPreco = !chkSemPreco->Checked();
    o.AgruparFornecedor = chkAgruparFornecedor->Checked();
    o.AgruparSecao = chkAgruparSecao->Checked();
    o.Identificacao = cbCodIdentificacao->ItemIndex();
    o.Precos = FPrecosLista;
    o.DataFinal = FDataFinal;
    o.DataInicial = FDataInicial;
    return o;
}

void TFormSEListaPrecos::VisualizaImprime(ui::TObject* Sender) {
    // An invalid period stops here, before any choice is saved.
    if (!frameFiltroDataIniFin->Validar(false, true)) return;
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteBool(SecaoLP, "ListarSemPreco", chkSemPreco->Checked());
    ini.WriteBool(SecaoLP, "ListarEstoqueBaixo", chkSemEstoque->Checked());
    ini.WriteBool(SecaoLP, "ListarInativos", chkInativos->Checked());
    ini.WriteBool(SecaoLP, "ListarServicos", chkServicos->Checked());
    ini.WriteBool(SecaoLP, "AgruparSecao", chkAgruparSecao->Checked());
    ini.WriteBool(SecaoLP, "AgruparFornecedor", chkAgruparFornecedor->Checked());
    ini.WriteInteger(SecaoLP, "CodIdentificacao", cbCodIdentificacao->ItemIndex());
    ini.WriteBool(SecaoLP, "MostrarCodBarras", chkMostrarCodigoBarras->Checked());
    ini.WriteInteger(SecaoLP, "Relatorio", CBRelatorio->ItemIndex());
    // Keys are numbered from 1, so "Preco1" holds slot 0.
    for (int n = 1; n <= MaximoPrecosLista; ++n) ini.WriteInteger(SecaoLP, "Preco" + std::to_string(n), FPrecosLista[n - 1]);
    ini.UpdateFile();
    ini.WriteBool(SecaoLP, "MostrarPrecoCusto", chkMostrarPrecoCusto->Checked());
    ini.UpdateFile();
    FrameObservacoes->Gravar("Padrão");
    // Must be written before the text report is built, because MontarListaPrecos reads the spacing
    // back from this setting.
    GravarConfiguracao(ChaveEspacamento, TipoConfigInteiro, rtl::Variant(Marcado(chkUsarEspacamentoDuplo)), nullptr,
                       false, rtl::Variant(1));
    GravarConfiguracao(ChaveMostrarEstoque, TipoConfigInteiro, rtl::Variant(Marcado(chkMostrarEstoque)), nullptr, false,
                       rtl::Variant(0));
    if (CBRelatorio->ItemIndex() == ListaTexto) {
        // The options already carry the preview choice, so the callback ignores its own argument.
        const TOpcoesListaPrecos o = Opcoes(Visualizando(Sender));
        ExecutarRelatorio(Sender, [&](bool) { ImprimirListaPrecos(o); });
    } else {
        std::string observacoes;
        const rtl::TStringList& linhas = FrameObservacoes->GetLinhas();
        // Line breaks go between the remarks and not after the last: "A" and "B" become "A", a
        // break and "B".
        for (int i = 0; i < linhas.Count(); ++i) observacoes += (i ? "\n" : "") + linhas[i];
        TParametroArray p;
        AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
        AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
        AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
        AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
        // Here the boxes go through as checked, without the inversion done in Opcoes, because
        // these parameters are worded the same way as the boxes.
        AdicionarParametro(p, "LISTAR_ESTOQUE_BAIXO", rtl::Variant(Marcado(chkSemEstoque)));
        AdicionarParametro(p, "LISTAR_PRECO_ZERO", rtl::Variant(Marcado(chkSemPreco)));
        AdicionarParametro(p, "LISTAR_INATIVOS", rtl::Variant(Marcado(chkInativos)));
        AdicionarParametro(p, "LISTAR_SERVICOS", rtl::Variant(Marcado(chkServicos)));
        AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
        AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
        AdicionarParametro(p, "OBSERVACOES", rtl::Variant(observacoes));
        // This report receives no price tables, identification or extra columns; the controls for
        // them are disabled while it is selected.
        ExecutarRelatorio(Sender, "ListaPrecos1", p);
    }
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
