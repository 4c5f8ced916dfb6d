/*
 * Lets a user name one sales order, either by typing its number or by picking it from a search
 * window, and checks the choice before the owner uses it. One column table and one select drive
 * the search: the constructor turns the table into dataset fields once, and each search rebuilds
 * the select from the accepted type flags, the client and the current user's rights. The chosen
 * number is written into the edit box, which is the frame's only store of it. Validation reads the
 * box and looks the order up again with a query of its own, so typed and picked numbers pass the
 * same test.
 */
#include "business/sales/filtroPedido.h"

#include <tuple>

#include "common/FuncoesSQL.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/UnitPesquisar.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

using db::TFieldType;

namespace {

// One column of the search list. The entries are positional aggregates, so the field order here
// must match the braces in the table.
struct TColunaPedido {
    // Must equal a column name or alias of the search select, since the field takes its data by
    // that name.
    const char* Campo;
    TFieldType Tipo;
    // Character length for text fields, 4 for the ftBCD amounts, and 0 for types that take no
    // size. LISTA_NOTAFISCAL has 100 because the select casts its list to varchar(100).
    int Tamanho;
    const char* Rotulo;
    const char* Formato;
    // The SQL expression behind the column, not its alias, because a where clause cannot refer to
    // a select alias. NOME_CLIENTE, for instance, is PEC.NOME_RAZAOSOCIAL. The table prefixes must
    // therefore follow those in the select's joins.
    const char* Origem;
};

const TColunaPedido ColunasPedido[] = {
    {"NUMERO", TFieldType::ftInteger, 0, "Pedido Nº", "000000", "VD.NUMERO"},
    {"TIPO", TFieldType::ftFixedChar, 1, "Tipo", "", "VD.TIPO"},
    {"DATA", TFieldType::ftDate, 0, "Data", "", "VD.DATA"},
    {"NUMCTRLVEND", TFieldType::ftInteger, 0, "Nº Controle Vend.", "", "VD.NUMCTRLVEND"},
    {"LISTA_NOTAFISCAL", TFieldType::ftString, 100, "Notas fiscais", "",
     "EXISTS(SELECT VN.NUMERO FROM VENDAS_NOTASFISCAIS VN INNER JOIN NOTASFISCAIS N ON (N.ID_NOTAFISCAL = "
     "VN.ID_NOTAFISCAL) WHERe VN.NUMERO = VD.NUMERO AND N.NUMERO %DadosPesquisa%);5"},
    {"CUPOM_FISCAL", TFieldType::ftInteger, 0, "Nº Cupom Fiscal", "000000", "VD.CUPOM_FISCAL"},
    {"CLIENTE", TFieldType::ftInteger, 0, "Cliente", "00000", "VD.CLIENTE"},
    {"NOME_CLIENTE", TFieldType::ftString, 120, "Nome do Cliente", "", "PEC.NOME_RAZAOSOCIAL"},
    {"FUNCIONARIO", TFieldType::ftInteger, 0, "Funcionário", "00000", "VD.FUNCIONARIO"},
    {"NOME_FUNCIONARIO", TFieldType::ftString, 120, "Nome do Funcionário", "", "FU.NOME_RAZAOSOCIAL"},
    {"PRAZO", TFieldType::ftInteger, 0, "Prazo", "00000", "VD.PRAZO"},
    {"DESCRICAO_PRAZO", TFieldType::ftString, 60, "Descrição do Prazo", "", "PZ.DESCRICAO"},
    {"PRECO", TFieldType::ftInteger, 0, "Preço", "00000", "VD.PRECO"},
    {"DESCRICAO_PRECO", TFieldType::ftString, 60, "Descrição do Preço", "", "PC.DESCRICAO"},
    {"TOTAL_QTD", TFieldType::ftBCD, 4, "Quant. Total", ",0.###",
     "(select sum(ITV.QUANTVD) from ITVENDA ITV Where ITV.NUMERO = VD.NUMERO)"},
    {"SUBTOTAL", TFieldType::ftBCD, 4, "Sub-Total R$", ",0.00", "VD.SUBTOTAL"},
    {"PDESCONTO", TFieldType::ftFloat, 0, "Desconto %", ",##0.##%", "VD.PDESCONTO"},
    {"VDESCONTO", TFieldType::ftBCD, 4, "Desconto R$", ",0.00", "VD.VDESCONTO"},
    {"CREDITOTROCAS", TFieldType::ftBCD, 4, "Créd. Trocas R$", ",0.00", "VD.CREDITOTROCAS"},
    {"TOTALGERAL", TFieldType::ftBCD, 4, "Total Geral R$", ",0.00", "VD.TOTALGERAL"},
    {"TIPOCOM", TFieldType::ftFixedChar, 1, "Tipo Com.", "", "VD.TIPOCOM"},
    {"PCOMISSAO", TFieldType::ftFloat, 0, "Comissão %", ",##0.##%", "VD.PCOMISSAO"},
    {"VCOMISSAO", TFieldType::ftBCD, 4, "Comissão R$", ",0.00", "VD.VCOMISSAO"},
    {"AUTORIZADO", TFieldType::ftInteger, 0, "Comprador", "00000", "VD.AUTORIZADO"},
    {"NOME_AUTORIZADO", TFieldType::ftString, 120, "Nome do Comprador", "", "AU.NOME"},
    {"TRANSPORTADOR", TFieldType::ftInteger, 0, "Transportador", "00000", "VD.TRANSPORTADOR"},
    {"NOME_TRANSPORTADOR", TFieldType::ftString, 120, "Nome do Transportador", "", "PET.NOME_RAZAOSOCIAL"},
};

// The lines of the search select. Its two sub-selects spell "WherE" and
// "Where", which the condition routine does not take for the outer
// clause's, so the first condition added still opens it.
const char* const SQLVendas =
    "select VD.NUMERO\n, VD.TIPO\n, VD.DATA\n, VD.NUMCTRLVEND\n"
    ", (select cast(LIST(N.NUMERO) as varchar(100)) from VENDAS_NOTASFISCAIS VN inner join NOTASFISCAIS N on "
    "(N.ID_NOTAFISCAL = VN.ID_NOTAFISCAL) WherE VN.NUMERO = VD.NUMERO and N.SITUACAO in (0,4)) LISTA_NOTAFISCAL\n"
    ", VD.CUPOM_FISCAL\n, VD.CLIENTE\n, PEC.NOME_RAZAOSOCIAL NOME_CLIENTE\n, VD.FUNCIONARIO\n"
    ", FU.NOME_RAZAOSOCIAL NOME_FUNCIONARIO\n, VD.PRAZO\n, PZ.DESCRICAO DESCRICAO_PRAZO\n, VD.PRECO\n"
    ", PC.DESCRICAO DESCRICAO_PRECO\n"
    ", (select cast(sum(ITV.QUANTVD) as DM_QUANT) from ITVENDA ITV Where ITV.NUMERO = VD.NUMERO) TOTAL_QTD\n"
    ", VD.SUBTOTAL\n, VD.PDESCONTO\n, VD.VDESCONTO\n, VD.CREDITOTROCAS\n, VD.TOTALGERAL\n, VD.TIPOCOM\n"
    ", VD.PCOMISSAO\n, VD.VCOMISSAO\n, VD.AUTORIZADO\n, AU.NOME NOME_AUTORIZADO\n, VD.TRANSPORTADOR\n"
    ", PET.NOME_RAZAOSOCIAL NOME_TRANSPORTADOR\nfrom VENDAS VD\n"
    "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE)\ninner join PESSOAS PEC on (PEC.CODIGO = CL.CODIGO)\n"
    "inner join PESSOAS FU on (FU.CODIGO = VD.FUNCIONARIO)\ninner join PRAZOS PZ on (PZ.CODIGO = VD.PRAZO)\n"
    "left join PRECOS PC on (PC.CODIGO = VD.PRECO)\n"
    "left join AUTORIZADOS AU on (AU.CLIENTE = CL.CODIGO and AU.NUMORDEM = VD.AUTORIZADO)\n"
    "left join PESSOAS PET on (PET.CODIGO = VD.TRANSPORTADOR)";

// Either flag is enough. Both the select and the number check ask this, so an order hidden from
// the list is also refused when typed. The flags are read at each call, not kept.
bool VeOutrosVendedores() { return Usuario.Master != 0 || Usuario.ConsultarOutrosVendedores != 0; }

}  // namespace

// The query is given the address of trLocal, which relies on trLocal being declared before
// dstVendas in the class: members are built in declaration order.
TframeFiltroPedido::TframeFiltroPedido(ui::TComponent* AOwner)
    : ui::TFrame(AOwner), trLocal(GetBancoDados()), dstVendas(GetBancoDados(), &trLocal) {
    SetBounds(0, 0, 172, 22);
    // Reads see rows that others have committed, taking the latest committed version when a row
    // has a pending change; a lock conflict fails at once instead of waiting.
    for (const char* p : {"read_committed", "rec_version", "nowait"}) trLocal.Params().Add(p);
    LBNumero = ui::Place<ui::TLabel>(this, "LBNumero", 0, 4, 60, 13, "Pedido nº:");
    EDNumero = ui::Place<TEdicaoNumero>(this, "EDNumero", 64, 0, 81, 21);
    EDNumero->SetDisplayFormat("0000000");
    LBNumero->FocusControl = EDNumero;
    btnPesqPedido = ui::Place<ui::TSpeedButton>(this, "btnPesqPedido", 149, 0, 23, 22);
    btnPesqPedido->Flat = true;
    btnPesqPedido->SetHint("Pesquisar (F5)");
    btnPesqPedido->ShowHint = true;
    ui::LoadStockGlyph(btnPesqPedido->Glyph(), "search");
    PrepararConsultaPedidos(dstVendas);
    // FOnAlterar is looked up when the box changes, so the owner can set or replace it after
    // construction. The handler receives the frame as sender, not the inner box.
    EDNumero->OnChange = [this](ui::TObject*) {
        if (FOnAlterar) FOnAlterar(this);
    };
    EDNumero->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_F5) {
            // Zeroing the key consumes F5, so it gets no further handling once the search returns.
            k = 0;
            Pesquisar();
        }
    };
    btnPesqPedido->OnClick = [this](ui::TObject*) { Pesquisar(); };
}

void TframeFiltroPedido::SetNumero(int numero) { EDNumero->SetValor(numero); }

void TframeFiltroPedido::Limpar() { EDNumero->Limpar(); }

// Focus goes to the frame first and ends in the number box. Each step is tested on its own, so a
// control that cannot take focus is skipped.
void TframeFiltroPedido::SetFocus() {
    if (CanFocus()) TWinControl::SetFocus();
    if (EDNumero->CanFocus()) EDNumero->SetFocus();
}

void TframeFiltroPedido::SetEnabled(bool e) {
    ui::TFrame::SetEnabled(e);
    LBNumero->SetEnabled(e);
    EDNumero->SetEnabled(e);
    btnPesqPedido->SetEnabled(e);
}

// Builds the select by adding up to three conditions: types, client and seller. An empty Tipos
// adds no type condition, so every type is listed, and a Cliente of 0 or less means all clients.
std::string SQLPedidos(const std::string& Tipos, int Cliente) {
    std::string sql = SQLVendas;
    std::string tipos;
    // Each letter goes between quotes unescaped, so callers must pass plain type letters.
    for (char letra : Tipos) AdicionarCondicao(tipos, ccOr, std::string("VD.TIPO = '") + letra + "'");
    // The or-list is built as a clause of its own, so its leading "where" is cut before it joins
    // the main select. "VO" leaves the tests for 'V' and 'O' joined by or.
    tipos = rtl::Trim(rtl::StringReplace(tipos, "where", "", rtl::rfNone));
    // The parentheses keep the or-list together; without them, the client and seller conditions
    // would bind only to the last type.
    if (!tipos.empty()) AdicionarCondicao(sql, ccAnd, "(" + tipos + ")");
    if (Cliente > 0) AdicionarCondicao(sql, ccAnd, "VD.CLIENTE = " + std::to_string(Cliente));
    if (!VeOutrosVendedores()) AdicionarCondicao(sql, ccAnd, "VD.FUNCIONARIO = " + std::to_string(Usuario.Codigo));
    return sql;
}

// Call this once per query, before its first search, as it creates the fields.
void PrepararConsultaPedidos(db::TIBQuery& Consulta) {
    for (const auto& c : ColunasPedido) {
        db::TField* f = AdicionarCampo(Consulta, c.Campo, c.Tipo, c.Tamanho, c.Rotulo, 0);
        f->DisplayFormat = c.Formato;
        f->Origin = c.Origem;
    }
    Consulta.FieldByName("NUMERO")->Tag = 1;
}

std::vector<int> PesquisarPedidos(db::TIBQuery& Consulta, db::TIBTransaction& Transacao, const std::string& SQL,
                                  bool Multipla, const std::vector<TRegistroDestacado>& Regras,
                                  const std::string& Titulo) {
    std::vector<int> numeros;
    if (!PesquisarSelecao(Consulta, Transacao, SQL, Multipla, Regras, Titulo, "", "Vendas")) return numeros;
    // The number is taken by position, so NUMERO must stay the first column of any select passed
    // in.
    for (Consulta.First(); !Consulta.Eof(); Consulta.Next()) numeros.push_back(Consulta.Fields()[0]->AsInteger());
    return numeros;
}

// Turns the flags into letters: with sales and pre-sales accepted the string is "VP". The 0 leaves
// the client open.
std::string TframeFiltroPedido::SQLPesquisa() const {
    std::string tipos;
    const std::pair<bool, char> aceitos[] = {
        {FVendas, 'V'}, {FOrcamentos, 'O'}, {FOrdensServico, 'S'}, {FCondicionais, 'C'}, {FPreVendas, 'P'}};
    for (const auto& [aceito, letra] : aceitos)
        if (aceito) tipos += letra;
    return SQLPedidos(tipos, 0);
}

void TframeFiltroPedido::Pesquisar() {
    TRegistrosDestacados regras;
    const struct {
        bool Aceito;
        const char* Tipo;
        ui::TColor Cor;
        const char* Legenda;
    } destaques[] = {{FOrcamentos, "O", ui::clGreen, "Orçamento"},
                     {FOrdensServico, "S", ui::clRed, "Ord.Serviço"},
                     {FCondicionais, "C", ui::clOlive, "Condicional"},
                     {FPreVendas, "P", ui::clMaroon, "Pré-Venda"}};
    // Only accepted types get a colour and legend, so the legend shows no type the list cannot
    // contain. Plain sales have no entry and keep the normal row look.
    for (const auto& d : destaques)
        if (d.Aceito) regras.push_back({"TIPO", rtl::Variant(std::string(d.Tipo)), 0, d.Cor, d.Legenda});
    // The frame searches the main connection as it is now.
    if (dstVendas.Database() != GetBancoDados()) {
        // The query is closed before its connection changes, and the transaction moves along with
        // it so that both stay on the same database.
        dstVendas.Close();
        trLocal.SetDefaultDatabase(GetBancoDados());
        dstVendas.SetDatabase(GetBancoDados());
    }
    const std::vector<int> numeros = PesquisarPedidos(dstVendas, trLocal, SQLPesquisa(), false, regras);
    // A cancelled search returns no numbers and leaves the box as it was.
    if (!numeros.empty()) EDNumero->SetValor(numeros.front());
}

int TframeFiltroPedido::GetNumeroValidado() {
    // A typed 0 counts as an empty box, so 0 tells the caller that no order was given.
    if (EDNumero->Vazio() || EDNumero->Valor() == 0) return 0;
    const int numero = static_cast<int>(EDNumero->Valor());
    std::string tipo;
    int funcionario = 0;
    bool existe = false;
    {
        // A separate query leaves dstVendas untouched. It is declared before the guard, so it
        // outlives it, and the block ends the transaction before the result is judged.
        db::TIBSQL q;
        db::TTransactionGuard guarda(*CriarTransacao(q));
        q.SQL().SetText("select TIPO, FUNCIONARIO from VENDAS where NUMERO = :NUMERO");
        q.ParamByName("NUMERO")->SetAsInteger(numero);
        q.ExecQuery();
        if (!q.Eof()) {
            existe = true;
            tipo = rtl::Trim(q.Fields(0)->AsString());
            // A null seller becomes 0, which then has to match the user's own code unless the user
            // may see other sellers.
            funcionario = q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsInteger();
        }
        q.Close();
        guarda.Commit();
    }
    const bool tipoAceito = tipo == "V" || (tipo == "O" && FOrcamentos) || (tipo == "S" && FOrdensServico) ||
                            (tipo == "C" && FCondicionais) || (tipo == "P" && FPreVendas);
    const bool vendedorAceito = VeOutrosVendedores() || funcionario == Usuario.Codigo;
    // The three refusals share one message. If order 15 is of type 'O' and FOrcamentos is off, the
    // caller gets "Pedido 15 não localizado", just as for a number that does not exist.
    if (!existe || !tipoAceito || !vendedorAceito)
        throw rtl::Exception(rtl::Format("Pedido %d não localizado", {numero}));
    return numero;
}


}  // namespace quarv
