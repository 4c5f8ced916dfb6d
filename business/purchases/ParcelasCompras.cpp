// Instalments of a purchase entry, the payables they become at the save,
// the retentions charged to them, the freight, import and XML side rows.
#include <algorithm>
#include <cmath>

#include "business/finance/ParcelarDialog.h"
#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DadosCompras.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "framework/CadastrosBasicos.h"
#include "framework/EdicaoData.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/DespesaDados.h"
#include "registers/GrupoDados.h"

namespace quarv {

using namespace compras;

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;

namespace {

// The position in this array links three things: the label below, the field's Tag and the slot of
// FRetencaoAnterior. Position 0 is treated apart: its changes go to RetencaoTotal, while those of
// 1 to 7 go to the RETENCAO field of the main row. Reordering the names therefore changes the
// sums.
const char* const CamposRetencao[8] = {"VALOR_FUNRURAL", "VALOR_ISSQN", "VALOR_INSS",   "VALOR_IR",
                                       "VALOR_CSLL",     "VALOR_PIS",   "VALOR_COFINS", "VALOR_OUTRAS"};
// Parallel to CamposRetencao: label i belongs to field i, so both arrays must keep the same order
// and length.
const char* const RotulosRetencao[8] = {"FUNRURAL", "ISSQN", "INSS", "IR", "CSLL", "PIS", "COFINS", "Outras"};

// Writes a value only when it differs (ends the chain of the value handlers).
void definirSeDifere(db::TField& f, Currency v) {
    // A null field counts as different, so a calculated zero is still written to it. Without the
    // comparison the handlers of VALOR and VALOR_LIQUIDO would keep calling each other.
    if (f.IsNull() || f.AsCurrency() != v) f.SetAsCurrency(v);
}

// Pads on the left and never cuts: zeros(42, 7) gives "0000042", while zeros(123, 2) stays "123".
// The document numbers of the payables are built with it.
std::string zeros(int n, int digitos) {
    std::string s = std::to_string(n);
    return s.size() < static_cast<size_t>(digitos) ? std::string(static_cast<size_t>(digitos) - s.size(), '0') + s : s;
}

}  // namespace

// Defines the fields of the instalment rows, the SQL that loads and writes them, and the rules
// that keep the columns consistent. Most rules write other columns, whose own rules then run in
// turn, so the order in which a caller fills a row decides which value stays.
void TDMCompras::definirParcelas() {
    db::TIBDataSet& p = dstParcelamento;
    p.Name = "dstParcelamento";
    // With cached updates a posted instalment stays in memory until the updates are applied. PAGAR
    // rows behave differently: TBPagar writes at once.
    p.SetCachedUpdates(true);
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, int tag = 0,
                     bool obrigatorio = false) { return AdicionarCampo(p, nome, tipo, tamanho, rotulo, tag, obrigatorio); };
    campo("NUMPEDIDO", TFieldType::ftInteger, 0, "Nº Pedido", 1, true)->DisplayFormat = "0000000";
    campo("PARCELA", TFieldType::ftInteger, 0, "Parcela", 1, true);
    // The text shown depends only on zero or not zero, the same test SincronizarContasPagar uses
    // to decide whether an instalment gets a payable.
    campo("TIPO", TFieldType::ftInteger, 0, "Tipo")->OnGetText = [](db::TField& f, std::string& s, bool) {
        s = f.IsNull() ? std::string() : f.AsInteger() == 0 ? "À Vista" : "A Prazo";
    };
    db::TField* fp = campo("FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "Forma de Pagto.");
    fp->DisplayFormat = "00000";
    fp->OnValidate = [this](db::TField& f) { validarFormaPagamento(f); };
    campo("DESCRICAO_FP", TFieldType::ftString, 60, "Forma de Pagto.");
    campo("TIPO_CONVENIO", TFieldType::ftInteger, 0, "Tipo do convênio");
    campo("NUMERO_DOC", TFieldType::ftString, 60, "Nº Documento");
    db::TField* vencimento = campo("DATAVENCTO", TFieldType::ftDate, 0, "Data Vencto");
    vencimento->EditMask = "!99/99/9999;1;_";
    ExigirDataDeDinheiro(*vencimento);
    db::TField* valor = campo("VALOR", TFieldType::ftBCD, 4, "Valor R$");
    valor->DisplayFormat = ",0.00";
    // From the gross amount to retention and net. With a total of 1000.00 and a retention of
    // 15.00, a value of 333.30 gives exactly 4.9995: the retention becomes 4.99, the net 328.31
    // and the residue 0.0095.
    valor->OnChange = [this](db::TField& f) {
        double residuo = 0;
        const Currency r = CalcularRetencaoParcela(residuo, false, f.AsCurrency());
        definirSeDifere(*dstParcelamento.FieldByName("VALOR_RETENCAO"), r);
        definirSeDifere(*dstParcelamento.FieldByName("VALOR_LIQUIDO"), f.AsCurrency() - r);
        // Written last on purpose: changing VALOR_LIQUIDO just above runs its own handler, which
        // stores a residue worked out from the net. The one calculated from the gross has to
        // replace it.
        dstParcelamento.FieldByName("RESIDUO_RETENCAO")->SetAsFloat(residuo);
    };
    campo("VALOR_RETENCAO", TFieldType::ftBCD, 4, "Retenção R$")->DisplayFormat = ",0.00";
    db::TField* liquido = campo("VALOR_LIQUIDO", TFieldType::ftBCD, 4, "Líquido R$");
    liquido->DisplayFormat = ",0.00";
    // The opposite way, for a net amount typed by the user: the retention is derived from the net
    // and added back to reach the gross. With 1000.00 and 15.00 as totals, a net of 985.00 gives a
    // retention of 15.00 and a gross of 1000.00.
    liquido->OnChange = [this](db::TField& f) {
        // DistribuirResiduoRetencao writes retention and net itself. Recalculating here would
        // replace the retention it has just raised by the collected cents.
        if (FDistribuindoResiduo) return;
        double residuo = 0;
        const Currency r = CalcularRetencaoParcela(residuo, true, f.AsCurrency());
        definirSeDifere(*dstParcelamento.FieldByName("VALOR_RETENCAO"), r);
        definirSeDifere(*dstParcelamento.FieldByName("VALOR"), rtl::RoundCurrHalfUp(f.AsCurrency() + r, 2));
        dstParcelamento.FieldByName("RESIDUO_RETENCAO")->SetAsFloat(residuo);
    };
    // The part of the retention below one cent that the truncation left out. It lives only in
    // memory: the select returns a constant zero and the update list below does not contain it.
    campo("RESIDUO_RETENCAO", TFieldType::ftFloat, 0, "Resíduo");
    // The account by code or by number, among the types the instalment's
    // payment method allows.
    campo("CONTA", TFieldType::ftInteger, 0, "Conta")->OnValidate = [this](db::TField& f) {
        db::TField& numero = *dstParcelamento.FieldByName("NUMERO_CONTA");
        db::TField& descricao = *dstParcelamento.FieldByName("DESCRICAO_CONTA");
        // Emptying the account empties number and description too, so the three columns never
        // describe different accounts.
        if (f.IsNull()) {
            escreverNome(numero, rtl::Variant());
            escreverNome(descricao, rtl::Variant());
            return;
        }
        int codigo = 0;
        std::string lido, nome;
        // An account that exists but is of a type the payment method does not allow is refused
        // like an unknown one, because the allowed types are part of the search.
        if (!lerConta(f.AsInteger(), "", TiposContaParcela(), codigo, lido, nome))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        if (!rtl::SameText(numero.AsString(), lido)) escreverNome(numero, lido);
        escreverNome(descricao, nome);
    };
    campo("NUMERO_CONTA", TFieldType::ftString, 10, "Número da Conta")->OnValidate = [this](db::TField& f) {
        // While FEscritaInterna is above zero the number is accepted as it comes, with no search
        // and no write back to CONTA. This keeps the two rules, each of which writes the other's
        // column, from answering each other.
        if (FEscritaInterna > 0) return;
        db::TField& conta = *dstParcelamento.FieldByName("CONTA");
        const std::string digitado = aparar(f.AsString());
        // Emptied: no account.
        if (digitado.empty()) {
            // The null branch of the CONTA rule then empties the number and the description.
            if (!conta.IsNull()) conta.Clear();
            return;
        }
        int codigo = 0;
        std::string lido, nome;
        // The code -1 goes together with a typed number, and the CONTA rule above does the
        // reverse, a code with an empty text. An unknown number raises before CONTA is touched.
        if (!lerConta(-1, digitado, TiposContaParcela(), codigo, lido, nome))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f.DisplayLabel(), digitado}));
        conta.SetAsInteger(codigo);   // its rule writes the number and the description
    };
    campo("DESCRICAO_CONTA", TFieldType::ftString, 120, "Descrição da Conta");
    // A person's code: among the employees (the responsible) or all people.
    // ObrigatorioSeVazio: an empty code is searched as 0 (and so refused).
    auto nomePessoa = [this](const char* nomeCampo, const char* sql, bool ObrigatorioSeVazio) {
        // The returned handler copies its captures, because it outlives this method. The name and
        // the SQL are kept as bare pointers, which is valid only while callers pass string
        // literals.
        return [this, nomeCampo, sql, ObrigatorioSeVazio](db::TField& f) {
            if (f.IsNull() && !ObrigatorioSeVazio) {
                escreverNome(*dstParcelamento.FieldByName(nomeCampo), rtl::Variant());
                return;
            }
            bool achou = false;
            std::string nome;
            ConsultarLinhas(
                sql,
                [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsInteger(f.IsNull() ? 0 : f.AsInteger()); },
                [&](db::TIBSQL& q) {
                    achou = true;
                    nome = q.Fields(0)->AsString();
                },
                FBancoDados);
            if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
            escreverNome(*dstParcelamento.FieldByName(nomeCampo), nome);
        };
    };
    // The inner join restricts the search to people who are also in FUNCIONARIOS.
    // responsavelUsuario relies on the exception raised here to find out that the user is no
    // employee.
    campo("RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável")->OnValidate =
        nomePessoa("NOME_RESPONSAVEL",
                   "select PE.NOME_RAZAOSOCIAL from FUNCIONARIOS FU inner join PESSOAS PE on (PE.CODIGO = FU.CODIGO) "
                   "where FU.CODIGO = :C",
                   true);
    campo("NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do Responsável");
    // Null must be accepted here: validarFormaPagamento clears CONVENIO before it decides whom to
    // put there.
    campo("CONVENIO", TFieldType::ftInteger, 0, "Convênio")->OnValidate =
        nomePessoa("NOME_CONVENIO", "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :C", false);
    campo("NOME_CONVENIO", TFieldType::ftString, 120, "Nome do Convênio");
    // First link of a chain: the expense proposes its group, and writing GRUPO makes the next rule
    // propose the cost centre. An empty answer leaves the present group alone. Code that sets the
    // three columns must go in this order, or its group and cost centre would be overwritten.
    campo("DESPESA", TFieldType::ftString, 50, "Despesa")->OnChange = [this](db::TField& f) {
        const std::string g = TDMDespesa::GrupoDaDespesa(f.AsString(), FBancoDados);
        if (!g.empty()) dstParcelamento.FieldByName("GRUPO")->SetAsString(g);
    };
    campo("GRUPO", TFieldType::ftString, 50, "Grupo")->OnChange = [this](db::TField& f) {
        const std::string c = TDMGrupo::CentroCustoDoGrupo(f.AsString(), FBancoDados);
        if (!c.empty()) dstParcelamento.FieldByName("CENTRO_CUSTO")->SetAsString(c);
    };
    db::TField* cc = campo("CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de Custo");
    // Blanks typed by the user become null, which the validation below accepts. Kept as text, they
    // would be searched as a code and refused.
    cc->OnSetText = [](db::TField& f, const std::string& s) {
        if (rtl::Trim(s).empty()) f.Clear();
        else f.SetAsString(s);
    };
    cc->OnValidate = [this](db::TField& f) {
        // Without a cost centre the description is emptied as well, so that of the former code
        // does not remain on the row.
        if (f.IsNull()) {
            escreverNome(*dstParcelamento.FieldByName("DESCRICAO_CCUSTO"), rtl::Variant());
            return;
        }
        bool achou = false;
        std::string d;
        ConsultarLinhas(
            "select DESCRICAO from CENTRO_CUSTO where CODIGO = :C",
            [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsString(f.AsString()); },
            [&](db::TIBSQL& q) {
                achou = true;
                d = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        escreverNome(*dstParcelamento.FieldByName("DESCRICAO_CCUSTO"), d);
    };
    campo("DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Descrição do Centro de Custo");
    // The joins bring names for display, and the description of the account is the bank's name
    // when there is one. The net is calculated by the query, since only VALOR and VALOR_RETENCAO
    // are stored. The order by PARCELA matters: AbrirParcelas takes the last row as the highest
    // number and RenumerarParcelas counts along the rows.
    p.SelectSQL().SetText(
        "select PCC.NUMPEDIDO, PCC.PARCELA, PCC.TIPO, PCC.FORMA_PAGAMENTO, FP.DESCRICAO DESCRICAO_FP,\n"
        "FP.TIPO_CONVENIO, PCC.NUMERO_DOC, PCC.DATAVENCTO, PCC.VALOR, PCC.VALOR_RETENCAO,\n"
        "PCC.VALOR - PCC.VALOR_RETENCAO VALOR_LIQUIDO, cast(0 as DOUBLE PRECISION) RESIDUO_RETENCAO, PCC.CONTA,\n"
        "CT.NUMERO NUMERO_CONTA, iif(BA.NOME is null, CT.DESCRICAO, BA.NOME) DESCRICAO_CONTA, PCC.RESPONSAVEL,\n"
        "RE.NOME_RAZAOSOCIAL NOME_RESPONSAVEL, PCC.CONVENIO, CV.NOME_RAZAOSOCIAL NOME_CONVENIO, PCC.DESPESA,\n"
        "PCC.GRUPO, PCC.CENTRO_CUSTO, CC.DESCRICAO DESCRICAO_CCUSTO\n"
        "from PCCOMPRA PCC\n"
        "left join FORMA_PAGAMENTO FP on (FP.CODIGO = PCC.FORMA_PAGAMENTO)\n"
        "left join CONTAS CT on (CT.CODIGO = PCC.CONTA)\n"
        "left join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO)\n"
        "left join PESSOAS RE on (RE.CODIGO = PCC.RESPONSAVEL)\n"
        "left join PESSOAS CV on (CV.CODIGO = PCC.CONVENIO)\n"
        "left join CENTRO_CUSTO CC on (CC.CODIGO = PCC.CENTRO_CUSTO)\n"
        "where PCC.NUMPEDIDO = :NUMPEDIDO\n"
        "order by PCC.NUMPEDIDO, PCC.PARCELA");
    // Only real columns of PCCOMPRA are listed. The names from the joins, the net and the residue
    // must stay out, or the generated statements would refer to columns that do not come from this
    // table.
    DefinirSQLAtualizacao(p, "PCCOMPRA",
                          {"CONTA", "CONVENIO", "DATAVENCTO", "FORMA_PAGAMENTO", "NUMERO_DOC", "NUMPEDIDO", "PARCELA",
                           "RESPONSAVEL", "TIPO", "VALOR", "VALOR_RETENCAO", "DESPESA", "GRUPO", "CENTRO_CUSTO"},
                          {"NUMPEDIDO", "PARCELA"});
    // Proposes a complete instalment. The assignments run the field rules, so their sequence is
    // part of the result: the payment method comes before the account, and the expense before the
    // group and the cost centre.
    p.OnNewRecord = [this](db::TDataSet& ds) {
        auto f = [&](const char* n) { return ds.FieldByName(n); };
        f("NUMPEDIDO")->SetAsInteger(numeroEntrada());
        // UltimaParcela must be up to date before an Append. AfterPost, the deletion handlers and
        // AbrirParcelas maintain it.
        f("PARCELA")->SetAsInteger(UltimaParcela + 1);
        for (const char* n : {"VALOR", "VALOR_RETENCAO", "VALOR_LIQUIDO"}) f(n)->SetAsCurrency(Currency());
        f("RESIDUO_RETENCAO")->SetAsFloat(0);
        f("FORMA_PAGAMENTO")->SetAsInteger(1);
        // Only the first instalment proposes the whole total of the note; the following ones start
        // at zero.
        if (f("PARCELA")->AsInteger() == 1)
            f("VALOR")->SetAsCurrency(TabelaPrincipal.FieldByName("TOTALNOTA")->AsCurrency());
        // Has to come after the payment method, whose rule sets or clears CONTA and would replace
        // this value.
        f("CONTA")->SetAsInteger(99999);
        responsavelUsuario();
        // The expense of the last posted instalment goes before the configured default, so several
        // instalments entered in a row repeat it.
        f("DESPESA")->SetAsString(!FDespesaPadrao.empty() ? FDespesaPadrao : despesaPadrao(".despesa_padrao", "COMPRAS"));
        const std::string grupo = !FGrupoPadrao.empty() ? FGrupoPadrao : despesaPadrao(".grupo_padrao", "");
        // An empty default is not written, so the group that the expense may have brought stays.
        // The cost centre below follows the same principle.
        if (!grupo.empty()) f("GRUPO")->SetAsString(grupo);
        const std::string cc = !FCentroCustoPadrao.empty() ? FCentroCustoPadrao : despesaPadrao(".ccusto_padrao", "");
        if (!rtl::Trim(cc).empty()) f("CENTRO_CUSTO")->SetAsString(cc);
    };
    p.AfterPost = [this](db::TDataSet& ds) {
        // The maximum is needed because editing an earlier instalment also ends here: posting
        // number 1 of 3 must leave the counter at 3.
        UltimaParcela = std::max(UltimaParcela, ds.FieldByName("PARCELA")->AsInteger());
        FDespesaPadrao = ds.FieldByName("DESPESA")->AsString();
        FGrupoPadrao = ds.FieldByName("GRUPO")->AsString();
        FCentroCustoPadrao = ds.FieldByName("CENTRO_CUSTO")->AsString();
        // An instalment the user posts is the user's: the proposed ones no
        // longer follow the total.
        if (!FAcompanhandoTotal && !PreenchimentoAutomatico) FPartesParcelas.clear();
    };
    // Runs after a single deletion and closes the gap in the numbers. ExcluirParcelas takes this
    // handler away while it empties the list.
    p.AfterDelete = [this](db::TDataSet&) {
        if (!FAcompanhandoTotal) FPartesParcelas.clear();
        RenumerarParcelas();
    };
    // Whoever changes an instalment answers for it.
    p.AfterEdit = [this](db::TDataSet&) { responsavelUsuario(); };
}

void TDMCompras::responsavelUsuario() {
    // A user who is no employee leaves the responsible as it was (the
    // refused code is not kept).
    if (Usuario.Codigo <= 0) return;
    // The refusal comes from the RESPONSAVEL rule. Letting it out would interrupt the new record,
    // the edit or the payment method change from which this was called.
    try {
        dstParcelamento.FieldByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
    } catch (const rtl::Exception&) {
    }
}

// Fills in what depends on the payment method: description, type, account, and the due date or the
// creditor. It writes CONTA, CONVENIO and, for cash, DATAVENCTO, so code that wants other values
// there must assign them after FORMA_PAGAMENTO.
void TDMCompras::validarFormaPagamento(db::TField& Campo) {
    db::TDataSet& p = dstParcelamento;
    bool achou = false;
    std::string descricao;
    int tipo = 0, conta = 0, tipoConvenio = 0, pessoa = 0;
    // Methods whose SITUACAO is not 1 are not found and are refused as unknown. The coalesce calls
    // turn a missing type, account or person into zero, which the branches below read as not
    // defined.
    ConsultarLinhas(
        "select DESCRICAO, coalesce(TIPO, 0), coalesce(CONTA, 0), coalesce(TIPO_CONVENIO, 0), coalesce(PESSOA, 0) "
        "from FORMA_PAGAMENTO where CODIGO = :C and SITUACAO = 1",
        [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsInteger(Campo.AsInteger()); },
        [&](db::TIBSQL& q) {
            achou = true;
            descricao = q.Fields(0)->AsString();
            tipo = q.Fields(1)->AsInteger();
            conta = q.Fields(2)->AsInteger();
            tipoConvenio = q.Fields(3)->AsInteger();
            pessoa = q.Fields(4)->AsInteger();
        },
        FBancoDados);
    // Raised before the first assignment, so a refused method leaves the other columns of the
    // instalment unchanged.
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    AtribuirCalculado(*p.FieldByName("DESCRICAO_FP"), descricao);
    p.FieldByName("TIPO")->SetAsInteger(tipo);
    AtribuirCalculado(*p.FieldByName("TIPO_CONVENIO"), tipoConvenio);
    // Type zero is cash: it uses the account of the method, if there is one, and falls due on the
    // entry date.
    if (tipo == 0) {
        if (conta >= 1) p.FieldByName("CONTA")->SetAsInteger(conta);
        else p.FieldByName("CONTA")->Clear();
        responsavelUsuario();
        p.FieldByName("DATAVENCTO")->SetAsVariant(TabelaPrincipal.FieldByName("DATAENTRADA")->AsVariant());
    } else {
        // On term no account is involved yet, so the one proposed or chosen before is removed. The
        // creditor is cleared first because the branches below may find nobody, and the creditor
        // of the former method must not remain.
        p.FieldByName("CONTA")->Clear();
        p.FieldByName("CONVENIO")->Clear();
        // Without a special type of agreement the money is owed to the supplier of the entry;
        // otherwise to the person registered in the payment method. If that person is missing,
        // CONVENIO stays empty.
        if (tipoConvenio == 0) {
            if (!TabelaPrincipal.FieldByName("FORNECEDOR")->IsNull())
                p.FieldByName("CONVENIO")->SetAsInteger(TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger());
        } else if (pessoa > 0) {
            p.FieldByName("CONVENIO")->SetAsInteger(pessoa);
        }
    }
}

// Prepares the rows that accompany an entry, such as retentions, freight and import declaration,
// and also the payables data set. The side rows take the entry number when they are created and
// are cached, while the payables are written directly.
void TDMCompras::definirLados() {
    // Common setup of the side tables, which are keyed by NUMPEDIDO alone: an entry has at most
    // one row to update in each of them.
    auto lado = [&](db::TIBDataSet& d, const char* nome, const char* tabela, std::vector<std::string> colunas,
                    const std::string& select) {
        d.Name = nome;
        d.SetCachedUpdates(true);
        d.SelectSQL().SetText(select);
        DefinirSQLAtualizacao(d, tabela, colunas, {"NUMPEDIDO"});
    };
    // Retentions.
    AdicionarCampo(dstRetencao, "NUMPEDIDO", TFieldType::ftInteger, 0, "Pedido Nº", 0, true)->DisplayFormat = "0000000";
    for (int i = 0; i < 8; ++i) {
        db::TField* f = AdicionarCampo(dstRetencao, CamposRetencao[i], TFieldType::ftBCD, 4, RotulosRetencao[i]);
        f->DisplayFormat = ",0.00";
        // The shared handler of fields 1 to 7 finds its slot of FRetencaoAnterior through this
        // Tag.
        f->Tag = i;
        if (i == 0) {
            f->OnChange = [this](db::TField& c) {
                // Only the difference is added, since RetencaoTotal already contains the former
                // amount: FUNRURAL going from 10.00 to 12.50 adds 2.50. CalcularRetencaoParcela
                // divides this total among the instalments.
                RetencaoTotal += c.AsCurrency() - FRetencaoAnterior[0];
                FRetencaoAnterior[0] = c.AsCurrency();
            };
        } else {
            f->OnValidate = [this](db::TField& c) {
                const int tag = c.Tag;
                if (tag < 1 || tag > 7) return;
                db::TField* r = TabelaPrincipal.FieldByName("RETENCAO");
                const Currency dif = c.AsCurrency() - FRetencaoAnterior[tag];
                // The main row takes the difference only while it is being edited or inserted,
                // because a field outside those states cannot be assigned.
                if (!dif.IsZero() && db::InEditModes(TabelaPrincipal.State())) r->SetAsCurrency(r->AsCurrency() + dif);
                FRetencaoAnterior[tag] = c.AsCurrency();
            };
        }
    }
    // Built from the same array as the fields, so the update statements follow it. The select text
    // below is written by hand and has to be changed together with the array.
    std::vector<std::string> colRet = {"NUMPEDIDO"};
    for (const char* c : CamposRetencao) colRet.push_back(c);
    lado(dstRetencao, "dstRetencao", "ENTRADA_RETENCAO", colRet,
         "select NUMPEDIDO, VALOR_FUNRURAL, VALOR_ISSQN, VALOR_INSS, VALOR_IR, VALOR_CSLL, VALOR_PIS, VALOR_COFINS, "
         "VALOR_OUTRAS from ENTRADA_RETENCAO where NUMPEDIDO = :NUMPEDIDO");
    dstRetencao.OnNewRecord = [this](db::TDataSet& ds) {
        ds.FieldByName("NUMPEDIDO")->SetAsInteger(numeroEntrada());
        for (int i = 0; i < 8; ++i) {
            // The slot must be cleared before the field receives its zero. With 50.00 left from
            // another entry, the handler would see a change of -50.00 and take it from the total.
            FRetencaoAnterior[i] = Currency();
            ds.FieldByName(CamposRetencao[i])->SetAsCurrency(Currency());
        }
        FRetencaoAnterior[0] = Currency();
    };
    // Loads the stored amounts as the starting point, so the first change the user makes counts
    // only its difference. An entry without retentions starts from zero.
    dstRetencao.AfterOpen = [this](db::TDataSet& ds) {
        for (int i = 0; i < 8; ++i) FRetencaoAnterior[i] = ds.IsEmpty() ? Currency() : moeda(ds, CamposRetencao[i]);
    };

    // Freight.
    AdicionarCampo(dstEntradaFrete, "NUMPEDIDO", TFieldType::ftInteger, 0, "Pedido Nº", 0, true);
    AdicionarCampo(dstEntradaFrete, "NATUREZA_FRETE", TFieldType::ftFixedChar, 1, "Natureza do frete");
    for (const char* c : {"CIDADE_ORIGEM", "CIDADE_DESTINO"}) {
        db::TField* f = AdicionarCampo(dstEntradaFrete, c, TFieldType::ftInteger, 0,
                                       std::string(c) == "CIDADE_ORIGEM" ? "Cidade de origem" : "Cidade de destino");
        // Captured by value in the rule below, so one piece of code serves both cities and writes
        // to the columns of its own side.
        const bool origem = std::string(c) == "CIDADE_ORIGEM";
        f->OnValidate = [this, origem](db::TField& campo) {
            std::string nome, uf;
            if (!campo.IsNull()) {
                bool achou = false;
                ConsultarLinhas(
                    "select CIDADE, UF from CIDADES where CODIGO = :C",
                    [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsInteger(campo.AsInteger()); },
                    [&](db::TIBSQL& q) {
                        achou = true;
                        nome = q.Fields(0)->AsString();
                        uf = q.Fields(1)->AsString();
                    },
                    FBancoDados);
                // Raised before the name and the state are written, so an unknown city does not
                // alter them. A null city passes and empties both.
                if (!achou)
                    throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {campo.DisplayLabel(), campo.AsString()}));
            }
            escreverNome(*dstEntradaFrete.FieldByName(origem ? "NOME_CIDADE_ORIGEM" : "NOME_CIDADE_DESTINO"),
                         nome.empty() ? rtl::Variant() : rtl::Variant(nome));
            escreverNome(*dstEntradaFrete.FieldByName(origem ? "UF_ORIGEM" : "UF_DESTINO"),
                         uf.empty() ? rtl::Variant() : rtl::Variant(uf));
        };
    }
    AdicionarCampo(dstEntradaFrete, "NOME_CIDADE_ORIGEM", TFieldType::ftString, 50, "Cidade de origem");
    AdicionarCampo(dstEntradaFrete, "UF_ORIGEM", TFieldType::ftFixedChar, 2, "UF");
    AdicionarCampo(dstEntradaFrete, "NOME_CIDADE_DESTINO", TFieldType::ftString, 50, "Cidade de destino");
    AdicionarCampo(dstEntradaFrete, "UF_DESTINO", TFieldType::ftFixedChar, 2, "UF");
    // Only the codes of the cities are stored. Names and states come from the joins, or from the
    // rule above when a code changes.
    lado(dstEntradaFrete, "dstEntradaFrete", "ENTRADA_FRETE", {"NUMPEDIDO", "NATUREZA_FRETE", "CIDADE_ORIGEM", "CIDADE_DESTINO"},
         "select EF.NUMPEDIDO, EF.NATUREZA_FRETE, EF.CIDADE_ORIGEM, EF.CIDADE_DESTINO, CO.CIDADE NOME_CIDADE_ORIGEM, "
         "CO.UF UF_ORIGEM, CD.CIDADE NOME_CIDADE_DESTINO, CD.UF UF_DESTINO from ENTRADA_FRETE EF "
         "left join CIDADES CO on (CO.CODIGO = EF.CIDADE_ORIGEM) left join CIDADES CD on (CD.CODIGO = EF.CIDADE_DESTINO) "
         "where EF.NUMPEDIDO = :NUMPEDIDO");
    dstEntradaFrete.OnNewRecord = [this](db::TDataSet& ds) { ds.FieldByName("NUMPEDIDO")->SetAsInteger(numeroEntrada()); };

    // Import declaration.
    db::TIBDataSet& di = dstImportacao;
    AdicionarCampo(di, "NUMPEDIDO", TFieldType::ftInteger, 0, "Pedido Nº", 0, true);
    AdicionarCampo(di, "NUMERO", TFieldType::ftString, 10, "Número da DI");
    AdicionarCampo(di, "TIPO", TFieldType::ftFixedChar, 1, "Tipo");
    AdicionarCampo(di, "VALOR_PIS", TFieldType::ftBCD, 4, "PIS R$");
    AdicionarCampo(di, "VALOR_COFINS", TFieldType::ftBCD, 4, "COFINS R$");
    AdicionarCampo(di, "NUM_ACDRAW", TFieldType::ftString, 11, "Ato de drawback");
    AdicionarCampo(di, "DATA_DI", TFieldType::ftDate, 0, "Data da DI");
    AdicionarCampo(di, "LOCAL_DESEMBARACO", TFieldType::ftString, 50, "Local do desembaraço");
    AdicionarCampo(di, "UF_DESEMBARACO", TFieldType::ftFixedChar, 2, "UF do desembaraço");
    AdicionarCampo(di, "DATA_DESEMBARACO", TFieldType::ftDate, 0, "Data do desembaraço");
    AdicionarCampo(di, "VIA_TRANSPORTE", TFieldType::ftInteger, 0, "Via de transporte");
    AdicionarCampo(di, "VALOR_AFRMM", TFieldType::ftBCD, 4, "AFRMM R$");
    AdicionarCampo(di, "TIPO_INTERMEDIO", TFieldType::ftInteger, 0, "Tipo de intermédio");
    db::TField* cnpj = AdicionarCampo(di, "CNPJ_ADQUIRENTE", TFieldType::ftString, 14, "CNPJ do adquirente");
    cnpj->EditMask = "00.000.000/0000-00;0;_";
    // Keeps the digits and drops the punctuation, so a pasted number is stored in the same form as
    // a typed one. If no digit is left, the field becomes null.
    cnpj->OnSetText = [](db::TField& f, const std::string& s) {
        const std::string d = ManterCaracteres(s, "0123456789");
        if (d.empty()) f.Clear();
        else f.SetAsString(d);
    };
    cnpj->OnValidate = [](db::TField& f) {
        const std::string d = ManterCaracteres(f.AsString(), "0123456789");
        // An empty number is accepted. The length is tested separately so that an 11-digit number
        // is refused whatever CPFCNPJValido answers for it.
        if (!d.empty() && (d.size() != 14 || !CPFCNPJValido(d))) throw rtl::Exception("CNPJ inválido");
    };
    AdicionarCampo(di, "UF_TERCEIRO", TFieldType::ftFixedChar, 2, "UF do terceiro");
    AdicionarCampo(di, "COD_EXPORTADOR", TFieldType::ftString, 60, "Código do exportador");
    std::vector<std::string> colDI;
    // The column list is taken from the fields defined above, so a new field enters the select and
    // the update statements by itself. It must therefore be a real column of DOC_IMPORTACAO, and
    // this loop must stay after the definitions.
    for (int i = 0; i < di.FieldCount(); ++i) colDI.push_back(di.Fields()[i]->FieldName());
    std::string sel = "select ";
    for (size_t i = 0; i < colDI.size(); ++i) sel += (i ? ", " : "") + colDI[i];
    lado(di, "dstImportacao", "DOC_IMPORTACAO", colDI, sel + " from DOC_IMPORTACAO where NUMPEDIDO = :NUMPEDIDO");
    di.OnNewRecord = [this](db::TDataSet& ds) {
        ds.FieldByName("NUMPEDIDO")->SetAsInteger(numeroEntrada());
        ds.FieldByName("TIPO")->SetAsString("0");
        for (const char* c : {"VALOR_PIS", "VALOR_COFINS", "VALOR_AFRMM"}) ds.FieldByName(c)->SetAsCurrency(Currency());
    };
    // An amount the user emptied is written as zero instead of null.
    di.BeforePost = [](db::TDataSet& ds) {
        if (ds.FieldByName("VALOR_AFRMM")->IsNull()) ds.FieldByName("VALOR_AFRMM")->SetAsCurrency(Currency());
    };

    // Supplier item codes of the entry (written with "update or insert").
    db::TIBDataSet& pf = dstProdutosFornec;
    pf.Name = "dstProdutosFornec";
    pf.SetCachedUpdates(true);
    AdicionarCampo(pf, "FORNECEDOR", TFieldType::ftInteger, 0, "Fornecedor", 1);
    AdicionarCampo(pf, "CODIGO", TFieldType::ftString, 60, "Código", 1);
    AdicionarCampo(pf, "PRODUTO", TFieldType::ftString, 16, "Produto");
    AdicionarCampo(pf, "UNIDADE", TFieldType::ftString, 6, "Unidade");
    AdicionarCampo(pf, "FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator", 0, true);
    // Loads only the supplier codes used by the items of this entry, and only those of its own
    // supplier: another supplier may use the same code for a different product.
    pf.SelectSQL().SetText(
        "select FORNECEDOR, CODIGO, PRODUTO, UNIDADE, FATOR_UNIDADE from PRODUTOS_FORNECEDORES PF\n"
        "where PF.CODIGO in (select ITC.COD_ITEM from ITCOMPRA ITC inner join COMPRAS CP on (CP.NUMPEDIDO = ITC.NUMPEDIDO)\n"
        "  where CP.FORNECEDOR = PF.FORNECEDOR and ITC.COD_ITEM = PF.CODIGO and CP.NUMPEDIDO = :NUMPEDIDO)");
    // The pair of supplier and code may already be registered even though this data set did not
    // load it. Matching on the pair then updates that row, where a plain insert would create a
    // duplicate or be refused.
    const std::string upsert =
        "update or insert into PRODUTOS_FORNECEDORES (CODIGO, FORNECEDOR, PRODUTO, UNIDADE, FATOR_UNIDADE)\n"
        "values (:CODIGO, :FORNECEDOR, :PRODUTO, :UNIDADE, :FATOR_UNIDADE) matching (FORNECEDOR, CODIGO)";
    pf.InsertSQL().SetText(upsert);
    // The row is found by its old supplier and code, so a correction of the code changes the same
    // row and does not leave the former one behind.
    pf.ModifySQL().SetText(
        "update PRODUTOS_FORNECEDORES set CODIGO = :CODIGO, FORNECEDOR = :FORNECEDOR, PRODUTO = :PRODUTO,\n"
        "UNIDADE = :UNIDADE, FATOR_UNIDADE = :FATOR_UNIDADE where FORNECEDOR = :OLD_FORNECEDOR and CODIGO = :OLD_CODIGO");
    pf.DeleteSQL().SetText(
        "delete from PRODUTOS_FORNECEDORES where FORNECEDOR = :OLD_FORNECEDOR and CODIGO = :OLD_CODIGO");
    // A row without a code links nothing to the product, so it is removed as soon as it is posted.
    pf.AfterPost = [](db::TDataSet& ds) {
        if (rtl::Trim(ds.FieldByName("CODIGO")->AsString()).empty()) ds.Delete();
    };

    // The stored XML of the entry: the bytes received, in a binary column (an
    // encoding of the database would refuse characters it lacks and change
    // the bytes whose signature is kept).
    AdicionarCampo(dstXML, "NUMPEDIDO", TFieldType::ftInteger, 0, "Pedido Nº", 0, true);
    AdicionarCampo(dstXML, "XML_DFE", TFieldType::ftBlob, 0, "XML");
    dstXML.Name = "dstXML";
    dstXML.SetCachedUpdates(true);
    dstXML.SelectSQL().SetText("select NUMPEDIDO, XML_DFE from COMPRAS where NUMPEDIDO = :NUMPEDIDO");
    // The XML is a column of the purchase itself, so inserting here is an update of COMPRAS. For a
    // new entry the purchase row must already have been written, since otherwise the statement
    // matches no row. Deleting only empties the column.
    dstXML.InsertSQL().SetText("update COMPRAS set XML_DFE = :XML_DFE where NUMPEDIDO = :NUMPEDIDO");
    dstXML.ModifySQL().SetText("update COMPRAS set XML_DFE = :XML_DFE where NUMPEDIDO = :OLD_NUMPEDIDO");
    dstXML.DeleteSQL().SetText("update COMPRAS set XML_DFE = null where NUMPEDIDO = :OLD_NUMPEDIDO");
    dstXML.OnNewRecord = [this](db::TDataSet& ds) { ds.FieldByName("NUMPEDIDO")->SetAsInteger(numeroEntrada()); };

    // The note issued for the entry: only its link is written.
    AdicionarCampo(dstNF, "NUMPEDIDO", TFieldType::ftInteger, 0, "Pedido Nº", 0, true);
    AdicionarCampo(dstNF, "ID_NOTAFISCAL", TFieldType::ftInteger, 0, "ID Nota Fiscal");
    dstNF.Name = "dstNF";
    dstNF.SetCachedUpdates(true);
    dstNF.SelectSQL().SetText("select NUMPEDIDO, ID_NOTAFISCAL from COMPRAS where NUMPEDIDO = :NUMPEDIDO");
    dstNF.ModifySQL().SetText("update COMPRAS set ID_NOTAFISCAL = :ID_NOTAFISCAL, NUMPEDIDO = :NUMPEDIDO "
                              "where NUMPEDIDO = :OLD_NUMPEDIDO");

    // Payables: every post and delete runs at once in the entry's transaction.
    TBPagar.Name = "TBPagar";
    TBPagar.SetCachedUpdates(false);
    // The interest, discount, paid amount and settlement columns are read by SQLContasPagar but
    // left out here, so synchronising an entry does not write over them.
    DefinirSQLAtualizacao(TBPagar, "PAGAR",
                          {"ID", "EMPRESA", "NUMERO_DOCUMENTO", "DATAEMISSAO", "DATALANCTO", "DESPESA", "GRUPO",
                           "CENTRO_CUSTO", "HISTORICO", "FORNECEDOR", "NOME_CREDOR", "DATAVENCTO", "VALOR", "EXCLUIR",
                           "COMPRA", "PARCELA"},
                          {"ID"});
}

// ---- Instalment operations ----

void TDMCompras::AbrirParcelas() {
    // Opens the instalments of the current entry and prepares the proposals for the next one: its
    // number and the expense and group of the last row. With no rows the counter is zero and the
    // remembered defaults stay as they were.
    abrirPorEntrada(dstParcelamento, false);
    UltimaParcela = 0;
    if (!dstParcelamento.IsEmpty()) {
        dstParcelamento.Last();
        UltimaParcela = dstParcelamento.FieldByName("PARCELA")->AsInteger();
        FDespesaPadrao = dstParcelamento.FieldByName("DESPESA")->AsString();
        FGrupoPadrao = dstParcelamento.FieldByName("GRUPO")->AsString();
        dstParcelamento.First();
    }
}

void TDMCompras::NovaParcela() {
    if (!EmEdicao()) return;
    if (!dstParcelamento.Active()) abrirPorEntrada(dstParcelamento, false);
    // Posting first is necessary: AfterPost updates the counter and the remembered expense, group
    // and cost centre, which OnNewRecord reads during the Append.
    if (db::InEditModes(dstParcelamento.State())) dstParcelamento.Post();
    dstParcelamento.Append();
}

// Without instalments, editing means starting the first one. A row already in edit or insert is
// left as it is.
void TDMCompras::EditarParcelas() {
    if (!EmEdicao()) return;
    if (!dstParcelamento.Active() || dstParcelamento.IsEmpty()) NovaParcela();
    else if (dstParcelamento.State() == TDataSetState::dsBrowse) dstParcelamento.Edit();
}

void TDMCompras::ExcluirParcela() {
    if (!EmEdicao() || !dstParcelamento.Active()) return;
    // A row that was never posted is only cancelled. It has not entered the numbering, so nothing
    // needs to be renumbered.
    if (dstParcelamento.State() == TDataSetState::dsInsert) {
        dstParcelamento.Cancel();
        return;
    }
    if (!dstParcelamento.IsEmpty()) dstParcelamento.Delete();
}

void TDMCompras::CancelarParcela() {
    if (EmEdicao() && dstParcelamento.Active()) dstParcelamento.Cancel();
}

void TDMCompras::PostarParcela() {
    if (dstParcelamento.Active() && db::InEditModes(dstParcelamento.State())) dstParcelamento.Post();
}

// Empties the list without asking. Besides GerarParcelas, ValidarParcelamento uses it for the
// entry types that have no instalments.
void TDMCompras::ExcluirParcelas() {
    if (!dstParcelamento.Active()) return;
    dstParcelamento.DisableControls();
    try {
        if (dstParcelamento.State() == TDataSetState::dsInsert) dstParcelamento.Cancel();
        // With the handler in place each deletion would renumber the rows that remain, only for
        // them to be deleted next, and would clear FPartesParcelas.
        auto depois = dstParcelamento.AfterDelete;
        dstParcelamento.AfterDelete = nullptr;
        while (!dstParcelamento.IsEmpty()) {
            dstParcelamento.First();
            dstParcelamento.Delete();
        }
        dstParcelamento.AfterDelete = depois;
    } catch (...) {
        dstParcelamento.EnableControls();
        throw;
    }
    dstParcelamento.EnableControls();
    // The next instalment is number 1 again, which also makes it propose the total of the note.
    UltimaParcela = 0;
}

// Makes the numbers run from 1 without gaps in the order of the rows: after the second of four is
// deleted, 1, 3, 4 become 1, 2, 3. Going upwards, each number is already free when it is assigned.
void TDMCompras::RenumerarParcelas() {
    db::TIBDataSet& p = dstParcelamento;
    if (p.IsEmpty()) {
        UltimaParcela = 0;
        return;
    }
    const int atual = p.RecNo();
    p.DisableControls();
    int n = 0;
    try {
        for (p.First(); !p.Eof(); p.Next()) {
            ++n;
            // Rows that already have the right number are not edited, so they do not go through
            // AfterEdit, which would change their responsible.
            if (p.FieldByName("PARCELA")->AsInteger() == n) continue;
            p.Edit();
            p.FieldByName("PARCELA")->SetAsInteger(n);
            p.Post();
        }
    } catch (...) {
        UltimaParcela = p.RecordCount();
        p.EnableControls();
        throw;
    }
    // Returns to the same position, which after a deletion holds the following row. If the last
    // row was the one deleted, the position no longer exists and the cursor stays where the loop
    // ended.
    if (atual > 0 && atual <= p.RecordCount()) p.SetRecNo(atual);
    p.EnableControls();
    UltimaParcela = p.RecordCount();
}

void TDMCompras::Parcelar() {
    if (!EmEdicao()) return;
    // A row still being typed is posted so that it counts in the number of instalments proposed
    // below.
    PostarParcela();
    auto* dlg = ui::New<TdlgParcelar>(nullptr, FBancoDados);
    // Frees the dialog on every way out: cancelled, confirmed, or left by an exception.
    struct Liberar {
        TdlgParcelar* d;
        ~Liberar() { ui::Free(d); }
    } liberar{dlg};
    const int padrao = FParametros->GetFormaPagamentoPrazoPadrao();
    dlg->SetFormaPagamento(padrao > 0 ? padrao : 5);
    dlg->SetPrimeiroVencimento(TabelaPrincipal.FieldByName("DATAFATURA")->AsDateTime());
    dlg->SetIntervalo(30);
    // Proposes as many instalments as there are now, and at least one.
    dlg->SetQuantidadeParcelas(std::max(1, dstParcelamento.Active() ? dstParcelamento.RecordCount() : 1));
    const int fornecedor = TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger();
    dlg->SetDestinatarioPadrao(fornecedor);
    dlg->SetDestinatario(fornecedor);
    dlg->SetDespesa(despesaPadrao(".despesa_padrao", "COMPRAS"));
    dlg->SetGrupo(despesaPadrao(".grupo_padrao", ""));
    dlg->SetCentroCusto(despesaPadrao(".ccusto_padrao", ""));
    if (dlg->ShowModal() != ui::mrOk) return;
    GerarParcelas(dlg->GetFormaPagamento(), dlg->GetQuantidadeParcelas(), dlg->GetCentroCusto(), dlg->GetGrupo(),
                  dlg->GetDespesa(), dlg->GetDestinatario(), dlg->GetIntervalo(), dlg->GetPrimeiroVencimento());
}

// Replaces the instalments with equal intervals over the total of the note. Nothing happens
// outside editing or with a quantity below one, and refusing the question keeps the present
// instalments.
void TDMCompras::GerarParcelas(int FormaPagamento, int Quantidade, const std::string& CentroCusto,
                               const std::string& Grupo, const std::string& Despesa, int Convenio, int IntervaloDias,
                               rtl::TDateTime PrimeiroVencimento) {
    if (!EmEdicao() || Quantidade < 1) return;
    if (!dstParcelamento.Active()) abrirPorEntrada(dstParcelamento, false);
    // Done before the test for an empty list, so that a single row still being inserted also leads
    // to the question.
    PostarParcela();
    if (!dstParcelamento.IsEmpty() && !Confirmar("Excluir o parcelamento atual?")) return;
    ExcluirParcelas();
    // The loop reads one amount per instalment from this list, so it must have Quantidade
    // elements.
    const std::vector<Currency> valores =
        DividirEmParcelas(TabelaPrincipal.FieldByName("TOTALNOTA")->AsCurrency(), Quantidade);
    dstParcelamento.DisableControls();
    try {
        for (int i = 0; i < Quantidade; ++i) {
            dstParcelamento.Append();
            dstParcelamento.FieldByName("PARCELA")->SetAsInteger(i + 1);
            // Before the due date and the creditor, because the rule of the payment method writes
            // both.
            dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(FormaPagamento);
            // The interval is counted in days from the first date, not in months: 10/03 with 30
            // days gives 10/03, 09/04 and 09/05.
            dstParcelamento.FieldByName("DATAVENCTO")->SetAsDateTime(PrimeiroVencimento + IntervaloDias * i);
            dstParcelamento.FieldByName("VALOR")->SetAsCurrency(valores[static_cast<size_t>(i)]);
            // Without a given creditor, the one chosen by the payment method rule remains.
            if (Convenio > 0) dstParcelamento.FieldByName("CONVENIO")->SetAsInteger(Convenio);
            // Expense, group, cost centre: each assignment may propose the next, so the values
            // received as parameters have to be written in this sequence. An empty cost centre is
            // skipped and leaves the one the group proposed.
            dstParcelamento.FieldByName("DESPESA")->SetAsString(Despesa);
            dstParcelamento.FieldByName("GRUPO")->SetAsString(Grupo);
            if (!CentroCusto.empty()) dstParcelamento.FieldByName("CENTRO_CUSTO")->SetAsString(CentroCusto);
            dstParcelamento.Post();
        }
    } catch (...) {
        dstParcelamento.EnableControls();
        throw;
    }
    dstParcelamento.EnableControls();
    // Possible only now, because the fractions of all instalments have to be added before they
    // make whole cents.
    DistribuirResiduoRetencao();
    dstParcelamento.First();
}

// Records the present amounts as the proportions that later totals are divided by. It must be
// called after the instalments were posted: posting one outside the automatic filling clears the
// list, and an empty list switches the following off.
void TDMCompras::ParcelasAcompanhamTotal() {
    FPartesParcelas.clear();
    db::TIBDataSet& p = dstParcelamento;
    if (!p.Active()) return;
    PostarParcela();
    for (p.First(); !p.Eof(); p.Next()) FPartesParcelas.push_back(moeda(p, "VALOR"));
    p.First();
}

// Scales the proposed instalments to the new total of the note. It always starts from the recorded
// amounts, not from the last result, so the rounding of several changes in a row does not build
// up.
void TDMCompras::acompanharTotalNasParcelas() {
    db::TIBDataSet& p = dstParcelamento;
    // Gives up when there are no recorded proportions, when it is already running, when the number
    // of rows no longer matches, or when a row is being edited, whose typing must not be
    // disturbed.
    if (FPartesParcelas.empty() || FAcompanhandoTotal || !p.Active() ||
        p.RecordCount() != static_cast<int>(FPartesParcelas.size()) || db::InEditModes(p.State()))
        return;
    int64_t base = 0;
    for (const Currency& v : FPartesParcelas) base += v.Raw();
    // A zero or negative sum gives no proportion to divide by.
    if (base <= 0) return;
    // Each row its share of the new total, to the cent (halves up); the
    // last row that takes a share keeps the cents of the rounding.
    const Currency total = TabelaPrincipal.FieldByName("TOTALNOTA")->AsCurrency();
    std::vector<Currency> novos(FPartesParcelas.size());
    Currency soma;
    size_t ultima = 0;
    for (size_t i = 0; i < novos.size(); ++i) {
        // Raw values are ten-thousandths, and their product can exceed 64 bits: 1,000,000.00 times
        // itself is already 10 to the 20th. Hence the 128-bit arithmetic.
        const __int128 exato = static_cast<__int128>(FPartesParcelas[i].Raw()) * total.Raw();
        // Doubling first and then adding 100 rounds to whole cents without fractions; a negative
        // amount uses -100 to round away from zero too. With a recorded 33.33 of 100.00 and a new
        // total of 50.00, 16.665 becomes 333300, then 333400, then 1667 cents.
        const __int128 centavos = (2 * exato / base + (exato >= 0 ? 100 : -100)) / 200;
        novos[i] = Currency::FromRaw(static_cast<int64_t>(centavos * 100));
        soma += novos[i];
        if (FPartesParcelas[i] > Currency()) ultima = i;
    }
    // Makes the sum exact. From 33.33, 33.33 and 33.34 a total of 50.00 gives 16.67 three times,
    // or 50.01, so the last becomes 16.66. An instalment recorded as zero does not receive these
    // cents while another is positive.
    novos[ultima] += total - soma;
    // Keeps AfterPost from taking the posts below for changes by the user, which would clear the
    // very proportions in use.
    rtl::TFlagGuard g(FAcompanhandoTotal);
    const db::TBookmark b = p.GetBookmark();
    size_t i = 0;
    for (p.First(); !p.Eof(); p.Next()) {
        // The index advances for unchanged rows as well, since it must follow the row order in
        // which the amounts were recorded.
        const Currency v = novos[i++];
        if (moeda(p, "VALOR") == v) continue;
        p.Edit();
        p.FieldByName("VALOR")->SetAsCurrency(v);
        p.Post();
    }
    p.GotoBookmark(b);
}

// Share of the total retention that belongs to one instalment, given its gross or, with DoLiquido,
// its net amount. The result is cut to cents and what was cut goes to Residuo, to be collected
// later by DistribuirResiduoRetencao.
Currency TDMCompras::CalcularRetencaoParcela(double& Residuo, bool DoLiquido, Currency Valor) {
    Residuo = 0;
    const Currency total = TabelaPrincipal.FieldByName("TOTALNOTA")->AsCurrency();
    // Avoids dividing by a zero total and skips the work when nothing is retained.
    if (total.IsZero() || RetencaoTotal.IsZero()) return Currency();
    Currency exato;
    if (!DoLiquido) {
        // retention x value / total in one exact step, in ten-thousandths.
        exato = RetencaoExata(RetencaoTotal, total, Valor);
    } else {
        // Here the divisor below would be zero or negative, so the amount itself is returned as
        // the retention.
        if (RetencaoTotal >= total) return Valor;
        // net / (1 - p) - net = net x retention / (total - retention)
        exato = RetencaoExata(RetencaoTotal, total - RetencaoTotal, Valor);
    }
    // Truncated, not rounded: for positive amounts the instalments together then fall short of the
    // retention, never beyond it, and the missing cents can be added afterwards.
    const Currency resultado = rtl::TruncCurr(exato, 2);
    Residuo = (exato - resultado).ToDouble();
    return resultado;
}

// Gives the first instalment the cents lost by truncation. With a retention of 15.00 on 1000.00,
// instalments of 333.30, 333.30 and 333.40 keep 4.99, 4.99 and 5.00, or 14.98. The residues
// 0.0095, 0.0095 and 0.0010 add up to 0.02, so the first becomes 5.01 and the sum 15.00.
void TDMCompras::DistribuirResiduoRetencao() {
    db::TIBDataSet& p = dstParcelamento;
    if (!p.Active() || p.IsEmpty()) return;
    PostarParcela();
    // Makes the VALOR_LIQUIDO handler return at once, so the net written below does not
    // recalculate retention and gross.
    rtl::TFlagGuard g(FDistribuindoResiduo);
    p.DisableControls();
    try {
        int64_t soma = 0;
        for (p.First(); !p.Eof(); p.Next()) {
            const double r = p.FieldByName("RESIDUO_RETENCAO")->AsFloat();
            // Added as whole ten-thousandths, so the inexact binary fractions of the doubles do
            // not pile up.
            soma += static_cast<int64_t>(std::llround(r * 10000.0));
            if (r != 0) {
                p.Edit();
                // Each residue is used once: after it is cleared, a second call finds nothing more
                // to distribute.
                p.FieldByName("RESIDUO_RETENCAO")->SetAsFloat(0);
                p.Post();
            }
        }
        const Currency total = rtl::RoundCurrHalfUp(Currency::FromRaw(soma), 2);
        if (total > Currency()) {
            p.First();
            p.Edit();
            const Currency ret = p.FieldByName("VALOR_RETENCAO")->AsCurrency() + total;
            p.FieldByName("VALOR_RETENCAO")->SetAsCurrency(ret);
            // The gross stays as it is; what the retention gains is taken from the net.
            p.FieldByName("VALOR_LIQUIDO")->SetAsCurrency(p.FieldByName("VALOR")->AsCurrency() - ret);
            p.FieldByName("RESIDUO_RETENCAO")->SetAsFloat(0);
            p.Post();
        }
        p.First();
    } catch (...) {
        p.EnableControls();
        throw;
    }
    p.EnableControls();
}

// The instalments of an entry of a supplier's NF-e are what the supplier
// charges: an invoice discount (fat's vDesc) leaves them below the note's
// total, interest puts its duplicates above it; the entry's total stays the
// note's (vNF).
Currency TDMCompras::ValorDoParcelamento(bool& PelaNFe) {
    PelaNFe = false;
    const Currency total = TabelaPrincipal.FieldByName("TOTALNOTA")->AsCurrency();
    const std::string chave = rtl::Trim(TabelaPrincipal.FieldByName("CHAVE_DFE")->AsString());
    // The charged value is considered only when the entry has a key and exactly one note is
    // loaded. Otherwise the instalments are measured against the total of the entry.
    if (chave.empty() || !FNFe || FNFe->NotasFiscais().Count() != 1) return total;
    const TNFe& nfe = FNFe->NotasFiscais().Items(0).NFe();
    // The loaded note must be the one of this entry and must still agree with its total. Once the
    // total has been changed, the instalments follow the entry and not the XML.
    if (nfe.infNFe.ID() != chave || nfe.Total.ICMSTot.vNF != total) return total;
    PelaNFe = true;
    return ValorCobradoNFe(nfe);
}

// Decides whether the instalments allow the entry to be saved, showing the reason when they do
// not. It is not a pure check: it posts a pending row, and for some entry types it deletes the
// instalments.
bool TDMCompras::ValidarParcelamento() {
    const TTipoEntrada tipo = GetTipoEntrada();
    // These types of entry carry no instalments, so those that exist are removed and the check
    // passes.
    if (tipo == teaRetornoDevolucao || tipo == teaEntradaConsignacao || tipo == teaEntradaTransferencia ||
        tipo == teaRetornoRemessa || tipo == teaBonificacao) {
        ExcluirParcelas();
        return true;
    }
    // Instalments that were not opened are not compared with the total.
    if (!dstParcelamento.Active()) return true;
    PostarParcela();
    Currency valores, retencoes;
    {
        const db::TBookmark b = dstParcelamento.IsEmpty() ? db::TBookmark() : dstParcelamento.GetBookmark();
        for (dstParcelamento.First(); !dstParcelamento.Eof(); dstParcelamento.Next()) {
            const std::string doc = dstParcelamento.FieldByName("NUMERO_DOC")->AsString();
            // The column holds 60 characters, but a cash instalment may use only 30. The early
            // return leaves the cursor on the refused row, where the user can correct it.
            if (dstParcelamento.FieldByName("TIPO")->AsInteger() == 0 && rtl::Length(doc) > 30) {
                ui::MessageDlg(rtl::Format("Parcelamento\r\n\r\nValor informado é maior que o máximo permitido para "
                                           "pagamento à vista:\r\n\r\nParcela: %d\r\nCampo: %s\r\nValor: %s\r\nTamanho "
                                           "máximo permitido: %d\r\n\r\nVerifique os dados informados para a parcela.",
                                           {dstParcelamento.FieldByName("PARCELA")->AsInteger(),
                                            dstParcelamento.FieldByName("NUMERO_DOC")->DisplayLabel(), doc, 30}),
                               ui::mtError, ui::mbOK);
                return false;
            }
            valores += moeda(dstParcelamento, "VALOR");
            retencoes += moeda(dstParcelamento, "VALOR_RETENCAO");
        }
        if (!dstParcelamento.IsEmpty()) dstParcelamento.GotoBookmark(b);
    }
    // An order or a draft may be saved without instalment amounts. Once amounts are given, they
    // have to agree like those of the other types.
    if (valores.IsZero() && (tipo == teaPedidoCompra || tipo == teaRascunho)) return true;
    bool pelaNFe = false;
    const Currency total = ValorDoParcelamento(pelaNFe);
    // An exact comparison: a difference of one cent is refused.
    if (valores != total) {
        if (pelaNFe)
            ui::MessageDlg(rtl::Format("Valor total do parcelamento não confere com o valor cobrado pela NF-e!\r\r"
                                       "Valor cobrado (fatura ou duplicatas): R$ %.2f\rTotal das Parcelas: R$ %.2f",
                                       {total.ToDouble(), valores.ToDouble()}),
                           ui::mtError, ui::mbOK);
        else
            ui::MessageDlg(rtl::Format("Valor total do parcelamento não confere com total da nota!\r\rTotal da Nota: "
                                       "R$ %.2f\rTotal das Parcelas: R$ %.2f",
                                       {total.ToDouble(), valores.ToDouble()}),
                           ui::mtError, ui::mbOK);
        return false;
    }
    // Also exact, which is why the truncated shares need DistribuirResiduoRetencao: 14.98
    // distributed against 15.00 in the items would be refused here.
    if (retencoes != RetencaoItens()) {
        ui::MessageDlg("Valor da retenção informada nos parcelamentos não confere com os itens da entrada", ui::mtError,
                       ui::mbOK);
        return false;
    }
    return true;
}

std::string TDMCompras::SQLContasPagar() {
    // Ends before the where clause, which each caller appends. The PAGAMENTOS count must stay in
    // the list because verificarContaPaga reads it from the current row.
    return "select PG.ID\n, PG.EMPRESA\n, PG.NUMERO_DOCUMENTO\n, PG.DATAEMISSAO\n, PG.DATALANCTO\n, PG.DESPESA\n"
           ", PG.GRUPO\n, PG.CENTRO_CUSTO\n, PG.HISTORICO\n, PG.FORNECEDOR\n, PG.NOME_CREDOR\n, PG.DATAVENCTO\n"
           ", PG.VALOR\n, PG.JUROS\n, PG.DESCONTO\n, PG.VALORPAGO\n, PG.QUITADO\n, PG.OBSERVACOES\n, PG.EXCLUIR\n"
           ", PG.COMPRA\n, PG.PARCELA\n"
           ", (select count(*) from PAGAMENTOS PX where PX.ID = PG.ID) PAGAMENTOS\n"
           "from PAGAR PG\n";
}

// A payable with payments keeps what they were made against: changing or
// deleting it is refused, naming it.
void TDMCompras::verificarContaPaga(db::TDataSet& Pagar, bool Excluir, const std::string& Mudanca) {
    // Either sign is enough to protect the payable: a row in PAGAMENTOS or a paid amount other
    // than zero.
    if (Pagar.FieldByName("PAGAMENTOS")->AsInteger() == 0 && Pagar.FieldByName("VALORPAGO")->AsCurrency().IsZero())
        return;
    throw rtl::Exception(rtl::Format(
        "A conta a pagar %s (documento %s, vencimento %s) já tem pagamentos e não pode ser %s.\r\n%s",
        {Pagar.FieldByName("ID")->AsString(), Pagar.FieldByName("NUMERO_DOCUMENTO")->AsString(),
         rtl::FormatDateTime("dd/mm/yyyy", Pagar.FieldByName("DATAVENCTO")->AsDateTime()),
         std::string(Excluir ? "excluída" : "alterada"), Mudanca}));
}

// Deletes the payables of an entry one at a time, checking each. The deletions run at once, so if
// a later payable is refused, only a rollback of the transaction brings the earlier ones back; the
// exception is passed on for that reason.
void TDMCompras::ExcluirContasPagar(int Numero) {
    TBPagar.Close();
    TBPagar.SelectSQL().SetText(SQLContasPagar() + " where COMPRA = :NUMPEDIDO");
    TBPagar.ParamByName("NUMPEDIDO")->SetAsInteger(Numero);
    TRLocal.EnsureStarted();
    try {
        TBPagar.Open();
        while (!TBPagar.IsEmpty()) {
            TBPagar.First();
            verificarContaPaga(TBPagar, true, "Estorne os pagamentos antes de excluir a entrada.");
            TBPagar.Delete();
        }
    } catch (...) {
        TBPagar.Close();
        throw;
    }
    TBPagar.Close();
}

// Brings the payables in line with the instalments in three steps: each on-term instalment finds
// or creates its payable and marks it with EXCLUIR = 'N', then payables without the mark are
// deleted, then the marks are cleared. Writing happens directly in the transaction, so a refusal
// half-way depends on the rollback.
void TDMCompras::SincronizarContasPagar() {
    const TTipoEntrada tipo = GetTipoEntrada();
    // Orders and drafts owe nothing yet, so payables left from another type are removed.
    if (tipo == teaPedidoCompra || tipo == teaRascunho) {
        ExcluirContasPagar(numeroEntrada());
        return;
    }
    if (!FParametros->GetLancarComprasEmContasAPagar()) return;
    db::TIBDataSet& p = dstParcelamento;
    db::TIBDataSet& t = TabelaPrincipal;
    const int numero = numeroEntrada();
    TRLocal.EnsureStarted();
    p.DisableControls();
    try {
        TBPagar.Close();
        // A payable is matched by its instalment number. One without that number is matched by its
        // document text: entry 123, instalment 2 looks for "0000123/02".
        TBPagar.SelectSQL().SetText(SQLContasPagar() +
                                    "where PG.COMPRA = :COMPRA\n"
                                    "and ( \n"
                                    "  PG.PARCELA = :PARCELA\n"
                                    "  or (\n"
                                    "    PG.PARCELA is null\n"
                                    "    and cast(lpad(cast(:COMPRA as DM_NUMERO), 7, '0') || '/' || "
                                    "lpad(cast(:PARCELA as DM_NUMERO_PARCELA), 2, '0') as CHAR(10)) = "
                                    "PG.NUMERO_DOCUMENTO\n"
                                    "  )\n"
                                    ")");
        const int n = p.Active() ? p.RecordCount() : 0;
        if (p.Active())
            for (p.First(); !p.Eof(); p.Next()) {
                // A cash instalment has no payable. If it had one before, that one stays unmarked
                // and is deleted at the end.
                if (p.FieldByName("TIPO")->AsInteger() == 0) continue;
                const int parcela = p.FieldByName("PARCELA")->AsInteger();
                TBPagar.Close();
                TBPagar.ParamByName("COMPRA")->SetAsInteger(numero);
                TBPagar.ParamByName("PARCELA")->SetAsInteger(parcela);
                TBPagar.Open();
                // Gives for example "PED. 0000123, NF 0000456, 2/3". The second number counts the
                // cash instalments too.
                std::string historico = "PED. " + zeros(numero, 7) + ", NF " + zeros(t.FieldByName("NOTAFISCAL")->AsInteger(), 7);
                if (t.FieldByName("NUMCTRLFORN")->AsInteger() > 0)
                    historico += ", CTRL " + t.FieldByName("NUMCTRLFORN")->AsString();
                historico += ", " + std::to_string(parcela) + "/" + std::to_string(n);
                // Cut to 40 characters, so a long control number costs the end of the text, where
                // the instalment is.
                historico = rtl::Copy(historico, 1, 40);
                const std::string documento = FFormatoAntigoNumDoc ? zeros(numero, 7) + "/" + zeros(parcela, 2)
                                                                   : p.FieldByName("NUMERO_DOC")->AsString();
                struct Valor {
                    const char* campo;
                    rtl::Variant valor;
                };
                // One list serves both the comparison and the writing, so a column added here is
                // also protected in paid payables. The amount is the net one, after the retention.
                const std::vector<Valor> valores = {
                    {"NUMERO_DOCUMENTO", documento.empty() ? rtl::Variant() : rtl::Variant(documento)},
                    {"DATAEMISSAO", t.FieldByName("DATAFATURA")->AsVariant()},
                    {"DATALANCTO", t.FieldByName("DATAENTRADA")->AsVariant()},
                    {"DESPESA", p.FieldByName("DESPESA")->AsVariant()},
                    {"GRUPO", p.FieldByName("GRUPO")->AsVariant()},
                    {"CENTRO_CUSTO", p.FieldByName("CENTRO_CUSTO")->AsVariant()},
                    {"HISTORICO", rtl::Variant(historico)},
                    {"FORNECEDOR", p.FieldByName("CONVENIO")->AsVariant()},
                    {"NOME_CREDOR", p.FieldByName("NOME_CONVENIO")->AsVariant()},
                    {"DATAVENCTO", p.FieldByName("DATAVENCTO")->AsVariant()},
                    {"VALOR", rtl::Variant(p.FieldByName("VALOR_LIQUIDO")->AsCurrency())}};
                if (TBPagar.IsEmpty()) {
                    TBPagar.Append();
                    TBPagar.FieldByName("ID")->SetAsInteger(static_cast<int>(GenID("GEN_PAGAR_ID", 1, FBancoDados)));
                    TBPagar.FieldByName("EMPRESA")->SetAsInteger(1);
                    TBPagar.FieldByName("COMPRA")->SetAsInteger(numero);
                    TBPagar.FieldByName("PARCELA")->SetAsInteger(parcela);
                } else {
                    // A paid payable may only be matched again, never rewritten.
                    std::string mudou;
                    for (const Valor& v : valores) {
                        db::TField* f = TBPagar.FieldByName(v.campo);
                        // The amount is compared as a number, since its text may differ for equal
                        // values. The other columns agree when both are null or when their texts
                        // match.
                        const bool igual = std::string(v.campo) == "VALOR"
                                               ? f->AsCurrency() == v.valor.AsCurrency()
                                               : f->AsVariant().IsNull() == v.valor.IsNull() &&
                                                     (v.valor.IsNull() || f->AsString() == v.valor.AsString());
                        // HISTORICO does not count as a change: its "2/3" becomes "2/4" when an
                        // instalment is added, and this must not block a payable that was already
                        // paid.
                        if (!igual && std::string(v.campo) != "HISTORICO") mudou = f->DisplayLabel();
                    }
                    if (!mudou.empty())
                        verificarContaPaga(TBPagar, false,
                                           rtl::Format("Parcela %d: o campo %s mudou.", {parcela, mudou}));
                    TBPagar.Edit();
                    // A payable found by its document text receives the instalment number, so the
                    // next time it is matched directly.
                    if (TBPagar.FieldByName("PARCELA")->IsNull()) TBPagar.FieldByName("PARCELA")->SetAsInteger(parcela);
                }
                for (const Valor& v : valores) TBPagar.FieldByName(v.campo)->SetAsVariant(v.valor);
                // The mark that saves the payable from the deletion below.
                TBPagar.FieldByName("EXCLUIR")->SetAsString("N");
                TBPagar.Post();

                TBPagar.Close();
            }
        // What no on-term instalment claimed goes; the marks are cleared.
        TBPagar.Close();
        TBPagar.SelectSQL().SetText(SQLContasPagar() + " where COMPRA = :NUMPEDIDO");
        TBPagar.ParamByName("NUMPEDIDO")->SetAsInteger(numero);
        TBPagar.Open();
        std::vector<int> excluir, limpar;
        // The ids are collected first, because deleting and editing while walking through the rows
        // would move the cursor. Null counts as unmarked and leads to deletion.
        for (TBPagar.First(); !TBPagar.Eof(); TBPagar.Next())
            (TBPagar.FieldByName("EXCLUIR")->AsString() != "N" ? excluir : limpar)
                .push_back(TBPagar.FieldByName("ID")->AsInteger());
        for (int id : excluir) {
            TBPagar.Locate("ID", rtl::Variant(id));
            // A paid payable whose instalment disappeared stops the whole synchronisation instead
            // of being deleted.
            verificarContaPaga(TBPagar, true,
                               rtl::Format("A parcela %s foi removida ou passou a ser à vista.",
                                           {TBPagar.FieldByName("PARCELA")->AsString()}));
            TBPagar.Delete();
        }
        for (int id : limpar) {
            TBPagar.Locate("ID", rtl::Variant(id));
            TBPagar.Edit();
            // A mark left behind would make the payable look claimed next time, even if its
            // instalment had been removed meanwhile.
            TBPagar.FieldByName("EXCLUIR")->Clear();
            TBPagar.Post();
        }
        TBPagar.Close();
    } catch (...) {
        TBPagar.Close();
        p.EnableControls();
        throw;
    }
    p.EnableControls();
}

// The highest type among the instalments, so a single one on term outweighs the cash ones: types
// 0, 0 and 1 give 1. Without instalments the answer is 3.
uint8_t TDMCompras::GetTipoPagamento() {
    // In these cases the answer comes from the table, which does not include instalments that are
    // still only in the cache.
    if (FModoInterno || !dstParcelamento.Active()) {
        int maximo = -1;
        ConsultarLinhas(
            "select max(TIPO) from PCCOMPRA where NUMPEDIDO = :NUMPEDIDO",
            [&](db::TIBSQL& q) { q.ParamByName("NUMPEDIDO")->SetAsInteger(numeroEntrada()); },
            [&](db::TIBSQL& q) {
                // max over no rows returns one row with null, so maximo stays at -1 and is turned
                // into 3 below.
                if (!q.Fields(0)->IsNull()) maximo = q.Fields(0)->AsInteger();
            },
            FBancoDados);
        return maximo < 0 ? 3 : static_cast<uint8_t>(maximo);
    }
    if (dstParcelamento.IsEmpty()) return 3;
    int maximo = 0;
    // Reading the types moves the cursor, so the position is kept and restored for whoever is
    // showing the rows.
    const db::TBookmark b = dstParcelamento.GetBookmark();
    for (dstParcelamento.First(); !dstParcelamento.Eof(); dstParcelamento.Next())
        maximo = std::max(maximo, dstParcelamento.FieldByName("TIPO")->AsInteger());
    dstParcelamento.GotoBookmark(b);
    return static_cast<uint8_t>(maximo);
}

}  // namespace quarv
