// The fiscal notes of a sale: how many count for it, and the generation of
// a note from the sale through the invoice register's windows.
#include <memory>

#include "business/sales/VendasDados.h"
#include "common/TransacaoPropria.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesNotasFiscais.h"
#include "business/sales/filtroPedido.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {


// Returns 0 when no sale is loaded, so callers need no check of their own. The sale number is read
// from the current row first, then bound inside the callback, whose return value becomes the
// result of the method.
int TDMVendas::QuantidadeNotasFiscais() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return 0;
    const int numero = TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // The inner join leaves out a link whose note row does not exist, and the state filter
        // leaves out notes in any state but 0 and 4. A sale linked to three notes in states 0, 1
        // and 4 therefore counts 2.
        q.SQL().SetText("select count(*) from VENDAS_NOTASFISCAIS vn\n"
                        "inner join NOTASFISCAIS n on (n.ID_NOTAFISCAL = vn.ID_NOTAFISCAL)\n"
                        "where vn.NUMERO = :NUMERO and n.SITUACAO in (:SITUACAO_NORMAL, :SITUACAO_EDICAO)");
        q.ParamByName("NUMERO")->SetAsInteger(numero);
        q.ParamByName("SITUACAO_NORMAL")->SetAsInteger(0);
        q.ParamByName("SITUACAO_EDICAO")->SetAsInteger(4);
        q.ExecQuery();
        return q.Fields(0)->AsInteger();
    });
}

// Works only on a sale that is loaded and not being edited; in any other state it returns without
// a message. The permission test comes after that, so a user without rights gets the exception
// only when there is a sale to act on.
void TDMVendas::GerarNotaFiscal() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() ||
        TabelaPrincipal.State() != db::TDataSetState::dsBrowse)
        return;
    if (!ClasseFormNotasFiscais()) throw rtl::Exception("Usuário sem permissão para esta operação");
    TNotaGeradaVenda nota;
    // A false result ends the operation here: the sale is not read again and no note window opens.
    if (!GerarNotaOrigem(TabelaPrincipal.FieldByName("NUMERO")->AsInteger(), 0, nota)) return;
    // The sale's row is read again before the note opens, so the screen behind it shows what the
    // generation stored.
    TabelaPrincipal.RefreshRecord();
    AbrirNotaGerada(nota);
}


namespace {

// The position in this array is the SITUACAO code, so the order must not change: 0 is "Normal" and
// 4 is "Em edição", the two states QuantidadeNotasFiscais counts.
const char* const SituacoesNota[] = {"Normal",     "Cancelada",
                                     "Inutilizada", "Denegada",
                                     "Em edição",  "Pendente de autorização",
                                     "Pendente de cancelamento"};

// A code outside the array is shown as its number instead of being read past the end: 6 gives
// "Pendente de cancelamento", 7 gives "7".
std::string nomeSituacaoNota(int s) {
    return s >= 0 && s < static_cast<int>(std::size(SituacoesNota)) ? SituacoesNota[s] : std::to_string(s);
}

// Holds the chosen note's values outside the query, since both the comparison with the sale and
// the warning text need them after the query has run.
struct TNotaEscolhida {
    int ID = 0;
    rtl::TDateTime Emissao = 0;
    std::string CPFCNPJ, Nome;
    rtl::Currency Total;
    int Situacao = 0;
};

}  // namespace

// Links an existing note to the sale being edited. The user picks a note, its data are read by ID
// and compared with the sale, a mismatch needs a confirmation, and only then is the link row in
// dstNF written.
void TDMVendas::AtribuirNotaFiscal() {
    if (!CabecalhoEmEdicao()) return;
    db::TIBTransaction tr(FBancoDados);
    db::TIBQuery consulta(FBancoDados, &tr);
    const struct {
        const char* Campo;
        db::TFieldType Tipo;
        int Tamanho;
        const char* Rotulo;
    } colunas[] = {{"ID_NOTAFISCAL", db::TFieldType::ftInteger, 0, "ID"},
                   {"MODELO", db::TFieldType::ftString, 3, "Modelo"},
                   {"SERIE", db::TFieldType::ftString, 4, "Série"},
                   {"NUMERO", db::TFieldType::ftInteger, 0, "Número"},
                   {"DATAEMISSAO", db::TFieldType::ftDate, 0, "Emissão"},
                   {"NOME_DESTINATARIO", db::TFieldType::ftString, 120, "Destinatário"},
                   {"CPFCNPJ_DESTINATARIO", db::TFieldType::ftString, 18, "CPF/CNPJ"},
                   {"VALOR_TOTAL_NOTA", db::TFieldType::ftCurrency, 0, "Valor total R$"}};
    // The origin carries the NF alias of the select below, so a field name here must exist in
    // NOTASFISCAIS and the alias must be the same in both places.
    for (const auto& c : colunas) AdicionarCampo(consulta, c.Campo, c.Tipo, c.Tamanho, c.Rotulo, 0)->Origin =
        std::string("NF.") + c.Campo;
    consulta.FieldByName("ID_NOTAFISCAL")->Tag = 1;
    const std::vector<int> escolhidas = PesquisarPedidos(
        consulta, tr,
        "select NF.ID_NOTAFISCAL, NF.MODELO, NF.SERIE, NF.NUMERO, NF.DATAEMISSAO, NF.NOME_DESTINATARIO,\n"
        " NF.CPFCNPJ_DESTINATARIO, NF.VALOR_TOTAL_NOTA\nfrom NOTASFISCAIS NF",
        false, {}, "Notas fiscais");
    // With nothing chosen the sale's links stay as they were. When there is a choice, only the
    // first ID is used.
    if (escolhidas.empty()) return;
    TNotaEscolhida n;
    n.ID = escolhidas.front();
    // SITUACAO is not among the search columns, so the note is read again by its ID to get it
    // together with the values to compare.
    ExecutarConsulta(
        "select DATAEMISSAO, CPFCNPJ_DESTINATARIO, NOME_DESTINATARIO, VALOR_TOTAL_NOTA, SITUACAO\n"
        "from NOTASFISCAIS where ID_NOTAFISCAL = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(n.ID); },
        [&](db::TIBSQL& q) {
            n.Emissao = q.Fields(0)->AsDateTime();
            n.CPFCNPJ = rtl::Trim(q.Fields(1)->AsString());
            n.Nome = rtl::Trim(q.Fields(2)->AsString());
            n.Total = q.Fields(3)->AsCurrency();
            n.Situacao = q.Fields(4)->AsInteger();
        });
    const TClienteVenda cliente = LerCliente(Cab("CLIENTE").AsInteger());
    // All four must agree: the exact total, the CPF/CNPJ after both sides pass through the same
    // normalisation, the calendar day without the time, and state 0. A note of 100.00 for a sale
    // of 100.01 is enough to raise the question.
    const bool confere = n.Total == Cab("VALORTOTAL").AsCurrency() &&
                         rtl::CaracteresCPFCNPJ(n.CPFCNPJ) == rtl::CaracteresCPFCNPJ(cliente.CPFCNPJ) &&
                         rtl::DateOf(n.Emissao) == rtl::DateOf(Cab("DATA").AsDateTime()) && n.Situacao == 0;
    // "No" is the default button, and any answer other than "Yes" leaves the links untouched.
    if (!confere &&
        ui::MessageDlg(rtl::Format("Dados da nota fiscal selecionada não conferem com o pedido\r\n\r\nEmissão: %s\r\n"
                                   "Destinatário: %s - %s\r\nValor total da nota R$: %.2f\r\nSituação: %s\r\n\r\n"
                                   "Confirma a atribuição dessa nota fiscal ao pedido?",
                                   {rtl::DateToStr(n.Emissao), n.CPFCNPJ, n.Nome, n.Total, nomeSituacaoNota(n.Situacao)}),
                       ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return;
    if (!dstNF.Active()) dstNF.Open();
    // A note already linked to this sale has its row edited instead of a second one added, so
    // choosing it twice does not duplicate the link.
    if (dstNF.Locate("ID_NOTAFISCAL", rtl::Variant(n.ID))) {
        dstNF.Edit();
    } else {
        dstNF.Append();
        dstNF.FieldByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger());
    }
    dstNF.FieldByName("ID_NOTAFISCAL")->SetAsInteger(n.ID);
    dstNF.Post();
}

}  // namespace quarv
