/*
 * Turns the choices made in a selection window into one parameterised client query and prints an
 * address label for each row it returns. Filtro() gathers the window's state into a plain struct,
 * MontarSQLClientes() writes the query text from it and AtribuirParametrosClientes() binds the
 * values, so both must be given the same struct. VisualizaImprime() checks the input, looks up the
 * kind of the chosen label and hands over to the text-printer path or the template path. The text
 * path lays the rows out with EtiquetasTexto(), while the template path passes the open query to
 * the report engine.
 */
#include "business/reports/UnitSEEtiqClientes.h"

#include <algorithm>

#include "business/products/filtroEtiqueta.h"
#include "business/products/filtroSecao.h"
#include "business/reports/FiltrosRelatorios.h"
#include "business/reports/filtroClientes.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/PaginaTexto.h"
#include "framework/filtroCampo.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroDataIniFin.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {

// The texts shown in the window, paired by index with the letters below: position 3 is
// "Negativado" here and 'N' there. Filtro() translates through that index, so an entry added,
// removed or moved in one array needs the same change in the other.
const char* const kSituacoes[] = {"VIP", "Padrão", "Com restrições", "Negativado", "Inativo"};
const char kLetrasSituacao[] = {'V', 'P', 'R', 'N', 'I'};

// Day and month parts of a "dd/mm" text, trimmed ('_' is the mask's blank).
void PartesAniversario(const std::string& texto, std::string& dia, std::string& mes) {
    // Works on a copy in which the blanks become spaces, so that Trim can drop them.
    std::string t = texto;
    std::replace(t.begin(), t.end(), '_', ' ');
    // Copy counts from 1: the day sits at 1-2, the slash at 3 and the month at 4-5. "1_/03" gives
    // "1" and "03", and an empty mask gives two empty strings.
    dia = rtl::Trim(rtl::Copy(t, 1, 2));
    mes = rtl::Trim(rtl::Copy(t, 4, 2));
}

// "mmdd" of a birthday, blank parts as given.
std::string MesDia(const std::string& texto, const char* diaVazio, const char* mesVazio) {
    std::string dia, mes;
    PartesAniversario(texto, dia, mes);
    // Pads a single digit, so "5" becomes "05". Without the zero the text would lose its fixed
    // width and no longer compare in calendar order.
    auto dois = [](const std::string& s, const char* vazio) {
        if (s.empty()) return std::string(vazio);
        return s.size() == 1 ? "0" + s : s;
    };
    // The month goes first so that comparing texts compares dates: 15/03 becomes "0315", which
    // sorts before "0401" for 01/04.
    return dois(mes, mesVazio) + dois(dia, diaVazio);
}

bool AniversarioCompleto(const std::string& texto) {
    std::string dia, mes;
    PartesAniversario(texto, dia, mes);
    return !dia.empty() && !mes.empty();
}

// A complete day and month that make no date of the year 2000 (29/02 is one).
bool DataAniversarioInvalida(const std::string& texto) {
    // A half-typed birthday is not an error here; it passes and later sets no bound in the query.
    if (!AniversarioCompleto(texto)) return false;
    std::string dia, mes;
    PartesAniversario(texto, dia, mes);
    // A part that is no number becomes 0, which is neither a day nor a month, so the encoding
    // below refuses it.
    const int d = rtl::StrToIntDef(dia, 0), m = rtl::StrToIntDef(mes, 0);
    rtl::TDateTime data;
    return !rtl::TryEncodeDate(2000, m, d, data);
}

}  // namespace

std::string MontarSQLClientes(const TFiltroEtiquetasClientes& F) {
    // The joins are inner ones, so a client without an address, or whose address has no city, gets
    // no label.
    std::vector<std::string> l = {"select CL.CODIGO", ", PE.NOME_RAZAOSOCIAL", ", EN.ENDERECO", ", EN.BAIRRO",
                                  ", EN.CEP", ", CI.CIDADE", ", CI.UF", "from CLIENTES CL",
                                  "inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)",
                                  "inner join ENDERECOS EN on (EN.ID = PE.ENDERECO)",
                                  "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)"};
    // The classification source is joined only when a class was chosen. The same test guards the
    // condition further down and the binding of :CLASSIFICACAO, and the three must stay alike.
    if (!F.Classificacao.empty())
        l.push_back("inner join SP_CLASSIFICACAOCLIENTES CF on (CF.CLIENTE = CL.CODIGO)");
    // A condition that holds for each client, there so that the filters below can all start with
    // "and", whichever of them are present.
    l.push_back("where CL.CODIGO = CL.CODIGO");
    if (!F.Clientes.empty()) {
        // The outer parenthesis keeps the "or" between the lists together; without it the later
        // "and" filters would bind to the last list alone.
        l.push_back("and (CL.CODIGO in (");
        const size_t n = F.Clientes.size();
        for (size_t i = 0; i < n; ++i) {
            std::string linha = ":CLIENTE_" + std::to_string(i + 1);
            // Code 1499 closes its list with ")" and the next line opens another one, while the
            // other codes take a comma. The last code takes neither, because the "))" after the
            // loop closes both its list and the group; so exactly 1499 codes give one list and no
            // empty second one.
            if (i + 1 < n) linha += ((i + 1) % ClientesPorLista == 0) ? ")" : ",";
            l.push_back(linha);
            if (i + 1 < n && (i + 1) % ClientesPorLista == 0) l.push_back("or CL.CODIGO in (");
        }
        l.push_back("))");
    }
    if (!F.Classificacao.empty()) l.push_back("and (CF.CLASSIFICACAO = :CLASSIFICACAO)");
    // These filters are always in the text, and a flag of 0 switches one off. The flag rather than
    // the value decides, so the value can be bound even when it is empty.
    l.push_back("and (:temBAIRRO = 0 or EN.BAIRRO = :BAIRRO)");
    l.push_back("and (:temCIDADE = 0 or CI.CIDADE = :CIDADE)");
    l.push_back("and (:temREGIAO = 0 or CL.REGIAO = :REGIAO)");
    // A client who never bought has no last date and counts as not buying. The comparison is
    // strict: with 30 days, a last purchase exactly 30 days ago does not qualify yet.
    if (F.DiasUltCompra > 0)
        l.push_back(
            "and (((select max(DATA) from VENDAS VD where VD.CLIENTE = CL.CODIGO) is null) or ( (select max(DATA) "
            "from VENDAS VD where VD.CLIENTE = CL.CODIGO) < (current_date - cast(:DIAS as integer))))");
    // Builds the same zero-padded "mmdd" as MesDia(), so the year of birth plays no part. A client
    // without a birth date yields null and drops out once a bound is active, but stays while the
    // flag is 0.
    l.push_back(
        "and (CAST(LPAD(EXTRACT(MONTH FROM PE.DATA_NASCIMENTO), 2, '0') AS CHAR(2)) || CAST(LPAD(EXTRACT(DAY FROM "
        "PE.DATA_NASCIMENTO), 2, '0') AS CHAR(2)) >= cast(:MD_INI as char(4)) or :temMD_INI = 0)");
    l.push_back(
        "and (CAST(LPAD(EXTRACT(MONTH FROM PE.DATA_NASCIMENTO), 2, '0') AS CHAR(2)) || CAST(LPAD(EXTRACT(DAY FROM "
        "PE.DATA_NASCIMENTO), 2, '0') AS CHAR(2)) <= cast(:MD_FIN as char(4)) or :temMD_FIN = 0)");
    // With no situation chosen the inactive clients are left out; they come in only when 'I' is
    // among the letters.
    if (F.Situacoes.empty()) {
        l.push_back("and (CL.SITUACAO <> 'I')");
    } else {
        l.push_back("and (");
        // One parameter for each letter, numbered from 1 as in the binding: "VR" gives :SITUACAO_1
        // or :SITUACAO_2.
        for (size_t i = 0; i < F.Situacoes.size(); ++i) {
            if (i > 0) l.push_back("or");
            l.push_back("(CL.SITUACAO = :SITUACAO_" + std::to_string(i + 1) + ")");
        }
        l.push_back(")");
    }
    // Either end may be open. A null bound is replaced by the sale's own date, which makes that
    // side of the "between" true, so a start date alone means "from then on".
    if (F.DataCompraInicial > 0 || F.DataCompraFinal > 0)
        l.push_back(
            "and exists (select VD.CLIENTE from VENDAS VD where VD.CLIENTE = CL.CODIGO and VD.DATA between "
            "coalesce(cast(:DATACOMPRAINI as date), VD.DATA) and coalesce(cast(:DATACOMPRAFIN as date), VD.DATA))");
    // Section, supplier and product are tested on the same sold item: one purchase line has to
    // meet all that were chosen. A code of 0 stands for any section or supplier.
    if (!F.Produtos.empty() || F.Secao != 0 || F.Fornecedor != 0) {
        l.push_back("and CL.CODIGO in (select distinct VD.CLIENTE from VENDAS VD");
        l.push_back(" inner join ITVENDA ITV on (ITV.NUMERO = VD.NUMERO)");
        l.push_back(" inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)");
        l.push_back(" where (PR.SECAO = :SECAO or :SECAO = 0)");
        l.push_back(" and (PR.FORNECEDOR = :FORNECEDOR or :FORNECEDOR = 0)");
        // The products travel as a single text parameter, so the query text does not grow with
        // their number as it does with the clients.
        if (!F.Produtos.empty())
            l.push_back(" and ITV.PRODUTO in (select VALOR from SP_LISTA_TEXTOS(:LISTA_PRODUTOS))");
        l.push_back(")");
    }
    // Month and then day, without the year, give the order of birthdays in a calendar; the name
    // settles ties and is the whole order otherwise.
    l.push_back(std::string("order by ") +
                (F.OrdenarAniversario
                     ? "EXTRACT(MONTH from PE.DATA_NASCIMENTO), EXTRACT(DAY from PE.DATA_NASCIMENTO), "
                     : "") +
                "PE.NOME_RAZAOSOCIAL");
    std::string sql;
    for (const std::string& s : l) sql += s + "\n";
    return sql;
}

// Each "if" in this function repeats the one that put the parameter into the text. Change a
// condition in MontarSQLClientes() and its twin here has to follow.
void AtribuirParametrosClientes(const TFiltroEtiquetasClientes& F, db::TIBQuery& q) {
    auto par = [&](const char* nome) { return q.ParamByName(nome); };
    for (size_t i = 0; i < F.Clientes.size(); ++i)
        q.ParamByName("CLIENTE_" + std::to_string(i + 1))->SetAsInteger(F.Clientes[i]);
    if (!F.Classificacao.empty()) par("CLASSIFICACAO")->SetAsString(F.Classificacao);
    for (size_t i = 0; i < F.Situacoes.size(); ++i)
        q.ParamByName("SITUACAO_" + std::to_string(i + 1))->SetAsString(std::string(1, F.Situacoes[i]));
    if (F.DiasUltCompra > 0) par("DIAS")->SetAsInteger(F.DiasUltCompra);
    // Month then day of each birthday; a bound only when both parts are typed.
    auto md = [](const std::string& t) { return MesDia(t, "00", "00"); };
    // Blank parts become "00" so that the value still has four characters. "10/" without a month
    // binds "0010", which has no effect because its flag below is 0.
    par("MD_INI")->SetAsString(md(F.AnivInicial));
    par("MD_FIN")->SetAsString(md(F.AnivFinal));
    par("temMD_INI")->SetAsInteger(AniversarioCompleto(F.AnivInicial) ? 1 : 0);
    par("temMD_FIN")->SetAsInteger(AniversarioCompleto(F.AnivFinal) ? 1 : 0);
    // When just one date is given the other parameter is still in the text, so it is set to null,
    // which the coalesce reads as an open end.
    if (F.DataCompraInicial > 0 || F.DataCompraFinal > 0) {
        if (F.DataCompraInicial > 0) par("DATACOMPRAINI")->SetAsDate(F.DataCompraInicial);
        else par("DATACOMPRAINI")->Clear();
        if (F.DataCompraFinal > 0) par("DATACOMPRAFIN")->SetAsDate(F.DataCompraFinal);
        else par("DATACOMPRAFIN")->Clear();
    }
    par("CIDADE")->SetAsString(F.Cidade);
    par("BAIRRO")->SetAsString(F.Bairro);
    par("REGIAO")->SetAsString(F.Regiao);
    par("temCIDADE")->SetAsInteger(F.Cidade.empty() ? 0 : 1);
    par("temBAIRRO")->SetAsInteger(F.Bairro.empty() ? 0 : 1);
    par("temREGIAO")->SetAsInteger(F.Regiao.empty() ? 0 : 1);
    if (!F.Produtos.empty() || F.Secao != 0 || F.Fornecedor != 0) {
        par("SECAO")->SetAsInteger(F.Secao);
        par("FORNECEDOR")->SetAsInteger(F.Fornecedor);
        if (!F.Produtos.empty()) {
            std::string lista;
            // One product to a line, each ended by a line break and trimmed of padding that would
            // otherwise become part of the value.
            for (const std::string& p : F.Produtos) lista += rtl::Trim(p) + "\n";
            par("LISTA_PRODUTOS")->SetAsString(lista);
        }
    }
}

int CPIDoTamanhoFonte(int TamFonte) {
    switch (TamFonte) {
        case 0: return 10;
        case 1: return 12;
        case 2: return 17;
        default: throw rtl::Exception("Tamanho da fonte inválida");
    }
}

TPaginaTexto EtiquetasTexto(const TLayoutEtiquetaTexto& L, db::TDataSet& Clientes) {
    // Comes first so that an unknown size code throws before a page is begun.
    const int cpi = CPIDoTamanhoFonte(L.TamFonte);
    // A page is as high as one label, since it holds a single row of them. Sizes of 0 or less are
    // raised to 1, and a line spacing other than 8 counts as 6.
    TPaginaTexto pagina(std::max(1, L.AltEtiq), std::max(1, L.LargPag), cpi, L.EspLin == 8 ? 8 : 6);
    // At least one label to a row: with 0 the inner loop would never reach Next() and the outer
    // one would not end.
    const int porLinha = std::max(1, L.EPL);
    // The columns of each field, looked up once.
    std::vector<db::TField*> campos;
    // Runs parallel to L.Campos by index. A name that is no column of the query leaves a null
    // entry, which prints as empty text.
    for (const TCampoEtiquetaCliente& c : L.Campos) campos.push_back(Clientes.FindField(c.Campo));
    Clientes.First();
    while (!Clientes.Eof()) {
        // k is the label's place in the row. Five clients at two a row fill rows of 2, 2 and 1;
        // the end of the data also ends a row early.
        for (int k = 0; k < porLinha && !Clientes.Eof(); ++k) {
            for (size_t i = 0; i < L.Campos.size(); ++i) {
                const TCampoEtiquetaCliente& c = L.Campos[i];
                const std::string texto = campos[i] ? campos[i]->AsString() : std::string();
                // The column is the margin, plus the widths of the labels to the left, plus the
                // field's own column. With a margin of 2, a width of 38 and column 1, the first
                // label writes at 3 and the second at 41.
                pagina.Escrever(std::max(1, c.Linha), std::max(1, L.ME + L.LargEtiq * k + c.Coluna), texto,
                                etNormal, cpi);
            }
            // Moves on only after all the fields are written, because the field objects read the
            // current row.
            Clientes.Next();
        }
        // Asks for a new page only while rows remain, so a full last row is not followed by a
        // blank page.
        if (!Clientes.Eof()) pagina.NovaPagina();
    }
    return pagina;
}

// Builds the window from top to bottom, with y as the running position: each frame's real height
// decides where the next control goes, so the order of creation is also the layout.
TFormSEEtiqClientes::TFormSEEtiqClientes(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEEtiqClientes");
    SetCaption("Etiquetas de Clientes - Seleção");
    SetClientWidth(720);
    SetClientHeight(560);
    TSPrincipal->SetCaption("Clientes");
    auto* sb = SbSelecao;
    frameFiltroClientes = ColocarFrame<TframeFiltroClientes>(sb, this, "frameFiltroClientes", 8, 4);
    // The frame keeps its codes directly in FClientes, so Filtro() can read the list from there
    // without asking the frame.
    frameFiltroClientes->Clientes = &FClientes;
    int y = 4 + frameFiltroClientes->Height() + 6;
    ui::Place<ui::TLabel>(sb, this, "lblAniversario", 8, y + 4, 70, 13, "Aniversário:");
    ui::Place<ui::TLabel>(sb, this, "lblAnivIni", 84, y + 4, 40, 13, "Inicial:");
    edAnivINI = ui::Place<ui::TMaskEdit>(sb, this, "edAnivINI", 126, y, 50, 21);
    ui::Place<ui::TLabel>(sb, this, "lblAnivFin", 186, y + 4, 34, 13, "Final:");
    edAnivFIN = ui::Place<ui::TMaskEdit>(sb, this, "edAnivFIN", 222, y, 50, 21);
    // The middle "1" of the mask keeps the slash in Text(), which PartesAniversario() relies on
    // when it takes the month from position 4.
    for (ui::TMaskEdit* e : {edAnivINI, edAnivFIN}) e->SetEditMask("99/99;1;_");
    btnAddClientesAniv = ui::Place<ui::TButton>(sb, this, "btnAddClientesAniv", 282, y - 1, 120, 23,
                                                "Adicionar à Lista");
    btnAddClientesAniv->SetHint("Adicionar à Lista");
    btnAddClientesAniv->OnClick = [this](ui::TObject*) { btnAddClientesAnivClick(); };
    chkOrdenarAniversario =
        ui::Place<ui::TCheckBox>(sb, this, "chkOrdenarAniversario", 420, y + 2, 180, 17, "Ordenar por Aniversário");
    y += 30;
    frameFiltroCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "frameFiltroCidadeRegiao", 8, y);
    y += frameFiltroCidadeRegiao->Height() + 6;
    frameFiltroBairro = QuadroFiltroCampo(this, sb, "frameFiltroBairro", "Bairro", "ENDERECOS", "BAIRRO", 8, y, 300);
    y += frameFiltroBairro->Height() + 6;
    ui::Place<ui::TLabel>(sb, this, "lblSituacao", 8, y + 4, 54, 13, "Situação");
    CBSituacao = ui::Place<ui::TComboBox>(sb, this, "CBSituacao", 66, y, 150, 21);
    CBSituacao->SetStyle(ui::csDropDownList);
    // Filled from the same array that Filtro() compares with, so a chosen text always finds its
    // letter.
    for (const char* s : kSituacoes) CBSituacao->Items().Add(s);
    btnAdicionarSituacao = ui::Place<ui::TButton>(sb, this, "btnAdicionarSituacao", 222, y - 1, 90, 23, "Adicionar");
    btnAdicionarSituacao->OnClick = [this](ui::TObject*) { btnAdicionarSituacaoClick(); };
    ListaSituacao = ui::Place<ui::TListBox>(sb, this, "ListaSituacao", 66, y + 26, 150, 70);
    btnExcluirSituacao = ui::Place<ui::TButton>(sb, this, "btnExcluirSituacao", 222, y + 26, 90, 23, "Exluir Item");
    btnExcluirSituacao->OnClick = [this](ui::TObject*) {
        // With nothing selected the index is -1 and the click does nothing.
        if (ListaSituacao->ItemIndex() >= 0) ListaSituacao->Items().Delete(ListaSituacao->ItemIndex());
    };
    btnLimparSituacao = ui::Place<ui::TButton>(sb, this, "btnLimparSituacao", 222, y + 54, 90, 23, "Limpar Lista");
    btnLimparSituacao->OnClick = [this](ui::TObject*) { ListaSituacao->Clear(); };
    ui::Place<ui::TLabel>(sb, this, "lblClassificacao", 330, y + 4, 160, 13, "Classificação (Curva ABC):");
    CBClassificacao = ui::Place<ui::TComboBox>(sb, this, "CBClassificacao", 494, y, 60, 21);
    CBClassificacao->SetStyle(ui::csDropDownList);
    for (const char* c : {"A", "B", "C", "D", "E"}) CBClassificacao->Items().Add(c);
    y += 104;
    frameEtiqueta = ColocarFrame<TframeFiltroEtiqueta>(sb, this, "frameEtiqueta", 8, y);

    tsCompras = new ui::TTabSheet(this);
    tsCompras->SetName("tsCompras");
    tsCompras->SetCaption("Compras de Clientes");
    tsCompras->SetPageControl(PCSelecao);
    y = 8;
    ui::Place<ui::TLabel>(tsCompras, this, "lblDiasUltCompra", 8, y + 4, 170, 13, "Clientes que não compram há:");
    edDiasUltCompra = ui::Numero(ui::Place<ui::TEditNumero>(tsCompras, this, "edDiasUltCompra", 184, y, 60, 21),
                                 "Clientes que não compram há", {}, "0");
    edDiasUltCompra->Inteiro = true;
    ui::Place<ui::TLabel>(tsCompras, this, "lblDias", 250, y + 4, 30, 13, "dias");
    y += 32;
    auto* gb = ui::Place<ui::TGroupBox>(tsCompras, this, "gbProdutosComprados", 8, y, 590, 300, "Produtos Comprados");
    frameFiltroProdutos = ColocarFrame<TframeFiltroProdutos>(gb, this, "frameFiltroProdutos", 8, 4);
    frameFiltroProdutos->Produtos = &FProdutos;
    int yg = 4 + frameFiltroProdutos->Height() + 6;
    frameFiltroSecao = ColocarFrame<TframeFiltroSecao>(gb, this, "frameFiltroSecao", 8, yg);
    frameFiltroSecao->SetVariavel(&FSecao);
    yg += frameFiltroSecao->Height() + 6;
    frameFiltroFornecedor = ColocarFrame<TframeFiltroFornecedor>(gb, this, "frameFiltroFornecedor", 8, yg);
    frameFiltroFornecedor->SetVariavel(&FFornecedor);
    yg += frameFiltroFornecedor->Height() + 8;
    // The box can get its height only now that the frames inside it have been placed.
    gb->SetHeight(yg + 18);
    y += yg + 20;
    // The period frame is given the addresses of the two date fields, and these are what Filtro()
    // later copies.
    frameFiltroDataCompra = QuadroPeriodo(this, tsCompras, "frameFiltroDataCompra", 8, y, &FDataCompraIni,
                                          &FDataCompraFin);
    frameFiltroDataCompra->SetCaption("Data da Compra");
    // Has to come last, because it touches controls created throughout this constructor.
    NovaSelecao();
}

TFormSEEtiqClientes::~TFormSEEtiqClientes() = default;

// Resets the window's choices except the list of situations, which is left as it is and goes on
// filtering the next run.
void TFormSEEtiqClientes::NovaSelecao() {
    frameFiltroClientes->Clear();
    frameFiltroCidadeRegiao->Limpar();
    frameFiltroBairro->Limpar();
    edAnivINI->SetText("");
    edAnivFIN->SetText("");
    chkOrdenarAniversario->SetChecked(false);
    edDiasUltCompra->SetText("");
    frameFiltroProdutos->Limpar();
    frameFiltroSecao->Limpar();
    frameFiltroFornecedor->Limpar();
    CBClassificacao->SetItemIndex(-1);
    CBSituacao->SetItemIndex(-1);
    PCSelecao->SetActivePage(TSPrincipal);
    frameFiltroDataCompra->Limpar();
    // Brings back the saved default label, the one VisualizaImprime() stores before it prints.
    frameEtiqueta->CarregarPadrao();
    TFormMSelecRel::NovaSelecao();
    frameFiltroClientes->SetFocus();
}

void TFormSEEtiqClientes::btnAdicionarSituacaoClick() {
    const int i = CBSituacao->ItemIndex();
    if (i < 0) {
        ui::MessageDlg("Escolha a situação a adicionar!", ui::mtWarning, ui::mbOK);
        return;
    }
    const std::string item = CBSituacao->Items()[i];
    // A repeated text would put the same letter into the filter twice, so it is refused with a
    // message.
    if (ListaSituacao->Items().IndexOf(item) >= 0) {
        ui::MessageDlg("Situação " + item + " já está na lista!", ui::mtWarning, ui::mbOK);
        return;
    }
    ListaSituacao->Items().Add(item);
}

void TFormSEEtiqClientes::btnAddClientesAnivClick() {
    // Blank parts widen the range here instead of switching it off: the start falls back to 01/01
    // and the end to 31/12. "15/03" to "  /03" becomes "0315" to "0331", and two empty boxes cover
    // the whole year.
    const std::string ini = MesDia(edAnivINI->Text(), "01", "01"), fin = MesDia(edAnivFIN->Text(), "31", "12");
    for (int c : ClientesAniversariantes(ini, fin)) frameFiltroClientes->AdicionarCliente(c, false);
    // The boxes are emptied because Filtro() reads them too: a range left in place would also
    // restrict clients picked into the list by other means.
    edAnivINI->SetText("");
    edAnivFIN->SetText("");
    if (edAnivINI->CanFocus()) edAnivINI->SetFocus();
}

TFiltroEtiquetasClientes TFormSEEtiqClientes::Filtro() const {
    TFiltroEtiquetasClientes f;
    f.Clientes = FClientes;
    f.AnivInicial = edAnivINI->Text();
    f.AnivFinal = edAnivFIN->Text();
    f.Cidade = frameFiltroCidadeRegiao->GetCidade();
    f.Regiao = frameFiltroCidadeRegiao->GetRegiao();
    f.Bairro = frameFiltroBairro->Text();
    // Translates each listed text to the letter at the same index, in list order: "VIP" and
    // "Inativo" give "VI". An empty list gives an empty string, which the query treats as "not
    // inactive".
    for (int i = 0; i < ListaSituacao->Items().Count(); ++i)
        for (size_t s = 0; s < std::size(kSituacoes); ++s)
            if (ListaSituacao->Items()[i] == kSituacoes[s]) f.Situacoes += kLetrasSituacao[s];
    f.Classificacao = CBClassificacao->ItemIndex() >= 0 ? CBClassificacao->Items()[CBClassificacao->ItemIndex()] : "";
    f.OrdenarAniversario = chkOrdenarAniversario->Checked();
    f.DiasUltCompra = static_cast<int>(edDiasUltCompra->Valor());
    f.Produtos = FProdutos;
    f.Secao = frameFiltroSecao->GetCodigo();
    f.Fornecedor = frameFiltroFornecedor->GetCodigo();
    f.DataCompraInicial = FDataCompraIni;
    f.DataCompraFinal = FDataCompraFin;
    return f;
}

// Runs the checks before anything is queried or saved, so refused input leaves the default label
// and the window's contents untouched.
void TFormSEEtiqClientes::VisualizaImprime(ui::TObject* Sender) {
    if (!frameFiltroDataCompra->Validar(false, true)) return;
    for (auto [edit, msg] : {std::pair{edAnivINI, "Aniversário inicial inválido!"},
                             std::pair{edAnivFIN, "Aniversário final inválido!"}})
        if (DataAniversarioInvalida(edit->Text())) {
            ui::MessageDlg(msg, ui::mtError, ui::mbOK);
            if (edit->CanFocus()) edit->SetFocus();
            return;
        }
    const std::string dias = rtl::Trim(edDiasUltCompra->Text());
    // An empty box means no limit. Text that is no number turns into -1 and is refused together
    // with the negative numbers.
    if (!dias.empty() && rtl::StrToIntDef(dias, -1) < 0) {
        ui::MessageDlg("Número de dias inválido!", ui::mtError, ui::mbOK);
        return;
    }
    const int etiqueta = frameEtiqueta->GetEtiqueta();
    std::string tipo, relatorio;
    // Tells a label that does not exist from one whose type is blank. The left join below keeps
    // labels that have no template, so a missing row can only mean a missing label.
    bool achou = false;
    ConsultarLinhas(
        "select ET.TIPO, ER.NOME_RELATORIO from ETIQUETAS ET "
        "left join ETIQ_RELATORIO ER on (ER.CODIGO = ET.CODIGO) where ET.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(etiqueta); },
        [&](db::TIBSQL& q) {
            achou = true;
            tipo = rtl::Trim(q.Fields(0)->AsString());
            relatorio = rtl::Trim(q.Fields(1)->AsString());
        });
    if (!achou) throw rtl::Exception("Selecione a etiqueta para impressão");
    // Saved before printing, so the choice is remembered even if the print itself fails.
    frameEtiqueta->SalvarPadrao();
    // A blank type becomes '\0', which matches no branch of ImprimirEtiquetas(), so nothing is
    // printed.
    ImprimirEtiquetas(Sender, tipo.empty() ? '\0' : tipo[0], relatorio);
    TFormMSelecRel::VisualizaImprime(Sender);
}

void TFormSEEtiqClientes::ImprimirEtiquetas(ui::TObject* Sender, char Tipo, const std::string& Relatorio) {
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        if (Tipo == 'G') ui::MessageDlg("Formato gráfico não disponível", ui::mtInformation, ui::mbOK);
        else if (Tipo == 'M') ImprimirEtiquetasMatricial(visualizar);
        else if (Tipo == 'R') ImprimirEtiquetasRelatorio(visualizar, Relatorio);
    });
}

void TFormSEEtiqClientes::ImprimirEtiquetasMatricial(bool Visualizar) {
    const int etiqueta = frameEtiqueta->GetEtiqueta();
    // Without a row in ETIQ_MAT the layout keeps its defaults: size code 0 gives 10 characters an
    // inch, and EtiquetasTexto() raises the zero sizes to 1.
    TLayoutEtiquetaTexto layout;
    ConsultarLinhas(
        "select ALTETIQ, LARGETIQ, LARGPAG, ME, EPL, TAMFONTE, ESPLIN from ETIQ_MAT where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(etiqueta); },
        [&](db::TIBSQL& q) {
            layout.AltEtiq = q.Fields(0)->AsInteger();
            layout.LargEtiq = q.Fields(1)->AsInteger();
            layout.LargPag = q.Fields(2)->AsInteger();
            layout.ME = q.Fields(3)->AsInteger();
            layout.EPL = q.Fields(4)->AsInteger();
            layout.TamFonte = q.Fields(5)->AsInteger();
            layout.EspLin = q.Fields(6)->AsInteger();
        });
    ConsultarLinhas(
        "select CAMPO, LINHA, COLUNA from ETIQ_CAMPOS where CODIGO = :CODIGO and ETIQ = 0 and IMG = 'N' "
        "order by ITEM",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(etiqueta); },
        [&](db::TIBSQL& q) {
            // Upper case and without padding, to match the column names of the client query.
            layout.Campos.push_back(
                {rtl::UpperCase(rtl::Trim(q.Fields(0)->AsString())), q.Fields(1)->AsInteger(), q.Fields(2)->AsInteger()});
        });
    const TFiltroEtiquetasClientes filtro = Filtro();
    auto tr = NovaTransacao();
    // The guard is declared after the transaction and the query after both, so they are destroyed
    // in reverse: the query first and the transaction last.
    db::TTransactionGuard guarda(*tr);
    db::TIBQuery clientes;
    clientes.SetDatabase(tr->DefaultDatabase());
    clientes.SetTransaction(tr.get());
    // The namespace has to be spelled out, because the class has a member of the same name without
    // parameters that would hide this function.
    clientes.SQL().SetText(quarv::MontarSQLClientes(filtro));
    AtribuirParametrosClientes(filtro, clientes);
    clientes.Open();
    if (clientes.IsEmpty()) {
        ui::MessageDlg("Nenhum registro selecionado", ui::mtInformation, ui::mbOK);
        // Leaves without a commit; the query only read, so there is nothing to keep.
        return;
    }
    // The page holds its own text, so the query is closed and the transaction committed before the
    // preview or print begins.
    const TPaginaTexto pagina = EtiquetasTexto(layout, clientes);
    clientes.Close();
    guarda.Commit();
    ImprimirPaginaTexto(pagina, "Etiquetas de Clientes", Visualizar);
}

void TFormSEEtiqClientes::ImprimirEtiquetasRelatorio(bool Visualizar, const std::string& Relatorio) {
    const TFiltroEtiquetasClientes filtro = Filtro();
    const std::string sql = quarv::MontarSQLClientes(filtro);
    auto tr = NovaTransacao();
    db::TTransactionGuard guarda(*tr);
    db::TIBQuery clientes;
    clientes.SetDatabase(tr->DefaultDatabase());
    clientes.SetTransaction(tr.get());
    clientes.SQL().SetText(sql);
    AtribuirParametrosClientes(filtro, clientes);
    clientes.Open();
    TParametroArray p;
    // This text still contains the parameter names and not their values; the filter values follow
    // as parameters of their own.
    AdicionarParametro(p, "SQL", rtl::Variant(sql));
    AdicionarParametro(p, "ANIVERSARIO_INICIAL", rtl::Variant(edAnivINI->Text()));
    AdicionarParametro(p, "ANIVERSARIO_FINAL", rtl::Variant(edAnivFIN->Text()));
    AdicionarParametro(p, "SECAO", rtl::Variant(filtro.Secao));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(filtro.Fornecedor));
    AdicionarParametro(p, "DATA_COMPRA_INICIAL", rtl::Variant::FromDate(filtro.DataCompraInicial));
    AdicionarParametro(p, "DATA_COMPRA_FINAL", rtl::Variant::FromDate(filtro.DataCompraFinal));
    AdicionarParametro(p, "CIDADE", rtl::Variant(filtro.Cidade));
    AdicionarParametro(p, "BAIRRO", rtl::Variant(filtro.Bairro));
    AdicionarParametro(p, "REGIAO", rtl::Variant(filtro.Regiao));
    TDBDataSetArray conjuntos;
    AdicionarDataSet(conjuntos, "Clientes", &clientes);
    // The template reads its rows from the open query, so closing it and committing have to wait
    // until the report has run.
    DMRelatorio().ExecutarComDataSets(Relatorio, p, conjuntos, Visualizar, 1, false, {});
    clientes.Close();
    guarda.Commit();
}

}  // namespace quarv
