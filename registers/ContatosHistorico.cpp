// The client's financial history (QyHistorico, shown by the client history
// window of the finance area) and the change history of the person's basic
// data.
#include "common/EncargosReceber.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Dialogs.h"
#include "registers/ContatosDados.h"
#include "registers/HistoricoAlteracaoPessoaForm.h"

using db::TDataSet;
using db::TField;
using db::TFieldType;
using rtl::Currency;

namespace quarv {

namespace {

// The single rule for seeing the change history: the master flag or either of the two history
// permissions is enough. MostrarHistoricoAlteracoes applies it to the current user and also hands
// it to SolicitarSupervisor, so user and authorizer are judged by the same test.
bool podeVerAlteracoes(const TUsuario& u) {
    return u.Master != 0 || u.VerHistoCli || u.VisualizarHistoricoFinanceiro != 0;
}

// Column names here must match the fields declared in definirHistoricos. The left joins keep
// history rows that have no receivable or invoice, with AGENDA_COBRANCA and NUMERO_NF null. A
// receivable with SITUACAO 1 has both its schedule and its last collection date blanked.
constexpr const char* kSelectHistoricoCliente =
    "select HC.NUMREC, HC.EMISSAO, HC.VENCTO, HC.VALORFAT, HC.NUMDOC, HC.FORMA_PAGAMENTO, HC.VALORDOC,\n"
    "  HC.VALORDOC CVALORDOC, HC.VALOR_MULTA, HC.JUROS, HC.DESCONTO, HC.VALORPROM, HC.TAXA_COBRANCA,\n"
    "  HC.VALOR_COMISSAO, HC.TOTALPAGO, HC.ULTPAGTO, HC.VALOR_RENEGOCIADO, HC.ESTADO, HC.ATRASO, HC.TAXAMULTA,\n"
    "  HC.TAXAJUROS, HC.CARENCIA, HC.TAXA_COBRANCA_ATUAL, HC.PERC_COMISSAO_ATUAL\n"
    ", iif(RC.SITUACAO = 1, null, RC.AGENDA_COBRANCA) AGENDA_COBRANCA\n"
    ", n.NUMERO NUMERO_NF\n"
    ", iif(RC.SITUACAO = 1, null, (select max(CB.DATA) from ITCOBRANCA ICB inner join COBRANCA CB on (CB.NUMERO =\n"
    "  ICB.NUMERO) where ICB.NUMDOC = HC.NUMDOC)) ULT_COBRANCA\n"
    "from SP_HISTORICOCLI(:CLIENTE, :MOSTRAR_RECEBIMENTOS) HC\n"
    "left join RECEBER RC on (RC.NUMDOC = HC.NUMDOC)\n"
    "left join NOTASFISCAIS n on (n.ID_NOTAFISCAL = RC.ID_NOTAFISCAL)\n"
    "order by HC.VENCTO, HC.NUMDOC, HC.NUMREC";

// Pairs each change of the person with the address as it stood then: the newest address version
// not later than the change, the higher ID winning a tie. With address versions at 10:00 and
// 12:00, a change made at 11:00 shows the 10:00 one. The inner joins leave out a change that has
// no address version that old.
constexpr const char* kSelectAlteracoes =
    "select hp.ID, hp.PESSOA, hp.DATA_HORA, hp.SITUACAO, hp.TIPO_PESSOA, hp.NOME_RAZAOSOCIAL, hp.APELIDO_FANTASIA,\n"
    "  hp.CPF_CNPJ, hp.RG_IE, hp.TIPO_IE, hp.DOC_ESTRANGEIRO, hp.IE_PRODUTOR, hp.ENDERECO, hen.LOGRADOURO,\n"
    "  hen.NUMERO, hen.COMPLEMENTO, hen.BAIRRO, hen.CEP, ci.CIDADE, ci.UF, hp.TELEFONE, hp.FAX, hp.EMAIL,\n"
    "  hp.CELULAR, hp.CONTATO, hp.IM, hp.ESTADO_CIVIL, hp.DATA_NASCIMENTO\n"
    "from HISTORICO_PESSOA hp\n"
    "inner join HISTORICO_ENDERECOS hen on (hen.ENDERECO_ID = hp.ENDERECO and hen.DATA_HORA <= hp.DATA_HORA)\n"
    "inner join CIDADES ci on (ci.CODIGO = hen.CIDADE)\n"
    "where hp.PESSOA = :PESSOA\n"
    "  and not exists(select 1 from HISTORICO_ENDERECOS hen2 where hen2.ENDERECO_ID = hen.ENDERECO_ID\n"
    "                 and hen2.DATA_HORA <= hp.DATA_HORA\n"
    "                 and (hen2.DATA_HORA > hen.DATA_HORA or (hen2.DATA_HORA = hen.DATA_HORA and hen2.ID > hen.ID)))\n"
    "order by hp.DATA_HORA desc, hp.ID desc";

// Matched to the columns of kSelectAlteracoes by position, not by name: a column added, removed or
// moved there needs the same change here, or every later label shifts.
const char* const kRotulosAlteracoes[] = {
    "ID", "Código", "Data/hora", "Situação", "Pessoa", "Nome / Razão social", "Apelido / Nome de fantasia",
    "CNPJ/CPF", "RG/IE", "Tipo IE", "Doc. estrangeiro", "IE de produtor rural", "# Endereço", "Logradouro",
    "Número", "Complemento", "Bairro", "CEP", "Cidade", "UF", "Telefone", "FAX", "E-mail", "Celular", "Contato",
    "IM", "Estado civil", "Data de nascimento"};

}  // namespace

// Declares the fields and handlers of both queries without opening them; AbrirHistoricoCliente and
// AbrirHistoricoAlteracoes set the parameters and open.
void TDMContatos::definirHistoricos() {
    db::TIBDataSet& q = QyHistorico;
    q.Name = "QyHistorico";
    q.SetTransaction(&TRLocal);
    auto moeda = [&](const char* nome, const char* rotulo, const char* formato = ",0.00") {
        TField* f = q.AddField(nome, TFieldType::ftBCD, 4);
        f->SetDisplayLabel(rotulo);
        f->DisplayFormat = formato;
        return f;
    };
    q.AddField("NUMREC", TFieldType::ftInteger);
    q.AddField("EMISSAO", TFieldType::ftDate)->SetDisplayLabel("Emissão");
    q.AddField("VENCTO", TFieldType::ftDate)->SetDisplayLabel("Vencimento");
    // The third section of the format is for zero, so a row with no sale value shows a dash
    // instead of 0,00. TOTALPAGO does the same.
    moeda("VALORFAT", "Valor da venda R$", ",0.00;;-");
    q.AddField("NUMDOC", TFieldType::ftString, 11)->SetDisplayLabel("Documento nº");
    q.AddField("FORMA_PAGAMENTO", TFieldType::ftFixedChar, 3)->SetDisplayLabel("FP");
    moeda("VALORDOC", "Valor doc. R$");
    // The same amount as VALORDOC, selected a second time under this alias and kept with two
    // decimals instead of four.
    TField* cvalor = q.AddField("CVALORDOC", TFieldType::ftBCD, 2);
    cvalor->SetDisplayLabel("Valor doc. R$");
    cvalor->DisplayFormat = ",0.00";
    moeda("VALOR_MULTA", "Multa R$");
    moeda("JUROS", "Juros R$");
    moeda("DESCONTO", "Desconto R$");
    moeda("VALORPROM", "Valor prom. R$", "");
    moeda("TAXA_COBRANCA", "Taxa de cobrança R$", "");
    moeda("VALOR_COMISSAO", "Comissão R$", "");
    moeda("TOTALPAGO", "Pago R$", ",0.00;;-");
    q.AddField("ULTPAGTO", TFieldType::ftDate)->SetDisplayLabel("Últ. pagto.");
    moeda("VALOR_RENEGOCIADO", "Renegociado R$");
    q.AddField("ESTADO", TFieldType::ftString, 20)->SetDisplayLabel("Estado");
    q.AddField("ATRASO", TFieldType::ftInteger)->SetDisplayLabel("Atraso");
    TField* multa = q.AddField("TAXAMULTA", TFieldType::ftFloat);
    multa->SetDisplayLabel("Multa");
    multa->DisplayFormat = "##0.##%";
    TField* juros = q.AddField("TAXAJUROS", TFieldType::ftBCD, 3);
    juros->SetDisplayLabel("Juros");
    juros->DisplayFormat = "##0.##%";
    q.AddField("CARENCIA", TFieldType::ftInteger)->SetDisplayLabel("Carência");
    moeda("TAXA_COBRANCA_ATUAL", "Taxa de cobrança atual R$", "");
    q.AddField("PERC_COMISSAO_ATUAL", TFieldType::ftFloat);
    q.AddField("AGENDA_COBRANCA", TFieldType::ftDateTime)->SetDisplayLabel("Agendamento");
    q.AddField("NUMERO_NF", TFieldType::ftInteger)->SetDisplayLabel("NF nº");
    q.AddField("ULT_COBRANCA", TFieldType::ftDate)->SetDisplayLabel("Últ. cobrança");
    // VALORTOTAL and VALORDEVIDO are not in the select; calcularHistoricoCliente fills them row by
    // row.
    TField* total = q.AddField("VALORTOTAL", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    total->SetDisplayLabel("Total R$");
    total->DisplayFormat = ",0.00";
    TField* devido = q.AddField("VALORDEVIDO", TFieldType::ftBCD, 2, db::TFieldKind::fkCalculated);
    devido->SetDisplayLabel("Devido R$");
    devido->DisplayFormat = ",0.00";
    q.OnCalcFields = [this](TDataSet& d) { calcularHistoricoCliente(d); };
    q.SelectSQL().SetText(kSelectHistoricoCliente);

    db::TIBDataSet& a = qryHistoricoAlteracaoPessoa;
    a.Name = "qryHistoricoAlteracaoPessoa";
    a.SetTransaction(&TRLocal);
    a.SelectSQL().SetText(kSelectAlteracoes);
    // This query has no fields declared beforehand, so labels can only be set once opening has
    // created them, and must be set again at each opening.
    a.AfterOpen = [](TDataSet& d) {
        // Bounded by both counts, so a select and a label list of different lengths never read
        // past either one.
        for (int i = 0; i < d.FieldCount() && i < static_cast<int>(std::size(kRotulosAlteracoes)); ++i)
            d.Fields()[i]->SetDisplayLabel(kRotulosAlteracoes[i]);
        // Pads the person's code to five digits: 42 shows as 00042.
        d.FieldByName("PESSOA")->DisplayFormat = "00000";
    };
}

// Runs for each row of QyHistorico and relies on FDiaHistorico and the two charging flags, which
// AbrirHistoricoCliente loads before opening. It writes only the two calculated fields.
void TDMContatos::calcularHistoricoCliente(TDataSet& d) {
    auto m = [&](const char* c) { return d.FieldByName(c)->AsCurrency(); };
    // The total uses the charges recorded on the row, not today's: 100 with fine 2, interest 1,
    // discount 5, collection fee 3 and no commission gives 101.
    d.FieldByName("VALORTOTAL")
        ->SetAsCurrency(m("VALORDOC") + m("VALOR_MULTA") + m("JUROS") - m("DESCONTO") + m("TAXA_COBRANCA") +
                        m("VALOR_COMISSAO"));
    const std::string estado = d.FieldByName("ESTADO")->AsString();
    // A cash sale owes nothing, so the updating of charges below is skipped; VALORTOTAL has
    // already been set.
    if (estado == "A VISTA") {
        d.FieldByName("VALORDEVIDO")->SetAsCurrency(Currency());
        return;
    }
    const rtl::TDateTime hoje = FDiaHistorico;
    const int carencia = d.FieldByName("CARENCIA")->AsInteger();
    const rtl::TDateTime vencimento = d.FieldByName("VENCTO")->AsDateTime();
    // Paid and renegotiated documents are both passed to the balance calculation as settled.
    const bool quitado = estado == "QUITADA" || estado == "RENEGOCIADA";
    // The balance comes first because fine, interest, early-payment discount and commission are
    // all worked out from it.
    const Currency saldo = CalcularSaldoAtualizado(
        carencia, quitado, m("VALORDOC"), m("VALOR_MULTA"), m("JUROS"), m("DESCONTO"), m("VALORPROM"),
        m("TAXA_COBRANCA"), m("VALOR_COMISSAO"), m("TOTALPAGO"), m("VALOR_RENEGOCIADO"), vencimento, hoje);
    const Currency multa = CalcularMulta(carencia, m("VALORDOC"), saldo, vencimento, hoje,
                                         d.FieldByName("TAXAMULTA")->AsFloat(), m("VALOR_MULTA"));
    const TField* ultimo = d.FieldByName("ULTPAGTO");
    const double taxaJuros = d.FieldByName("TAXAJUROS")->AsFloat();
    // A document without payments passes 0 as its last payment date, since the field is null then.
    const Currency juros =
        CalcularJuros(carencia, saldo, hoje, vencimento, ultimo->IsNull() ? 0 : ultimo->AsDateTime(), taxaJuros);
    const Currency desconto = CalcularDescontoAntecipacao(FConcederDescontoAntecipado, saldo, hoje, vencimento, taxaJuros);
    // The commission is worked out last of the charges because it takes balance, fine, interest
    // and discount together; it is zero when the parameter does not pass it on to the client.
    const Currency comissao =
        FCobrarComissaoCliente
            ? CalcularPercentualSaldo(true, saldo, multa, juros, desconto, d.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat())
            : Currency();
    // The current collection fee is added outside the commission's base.
    const Currency devido = saldo + multa + juros - desconto + comissao + m("TAXA_COBRANCA_ATUAL");
    // Rounding happens once, on the sum, so the parts do not each add a rounding error: 100 + 2 +
    // 1.255 + 3 = 106.255 becomes 106.26.
    d.FieldByName("VALORDEVIDO")->SetAsCurrency(rtl::RoundCurrHalfUp(devido, 2));
}

// Reloads the history for the current person. Parameters, flags and reference day must all be in
// place before Open, because the calculated fields read them as rows arrive.
void TDMContatos::AbrirHistoricoCliente() {
    QyHistorico.Close();
    TParametros p(FBancoDados);
    FConcederDescontoAntecipado = p.GetConcederDescontoRecebimentoAntecipado();
    FCobrarComissaoCliente = p.GetCobrarComissaoCobrancaDoCliente();
    QyHistorico.ParamByName("CLIENTE")->SetAsInteger(codigoPessoa());
    QyHistorico.ParamByName("MOSTRAR_RECEBIMENTOS")->SetAsString(FMostrarRecebimentos ? "S" : "N");
    // Taken once per opening, so every row's delay and charges are measured against the same day
    // even if midnight passes while the list is on screen.
    FDiaHistorico = DiaLojaPadrao(FBancoDados);
    QyHistorico.Open();
}

// The choice is a parameter of the stored procedure, not a filter on loaded rows, so changing it
// means querying again.
void TDMContatos::SetMostrarRecebimentos(bool Valor) {
    FMostrarRecebimentos = Valor;
    AbrirHistoricoCliente();
}

// Average days between due date and last receipt over receivables with nothing left owing. Early
// payments count as negative days: delays of 10 and -4 average 3.
int TDMContatos::AtrasoMedioCliente() {
    double media = 0;
    ConsultarLinhas(
        "select AVG(ULTREC - DATAVENCTO) from RECEBER RC where CLIENTE = :CLIENTE and ULTREC is not null and "
        "VALOR_DEVIDO <= 0",
        [&](db::TIBSQL& q) { q.ParamByName("CLIENTE")->SetAsInteger(codigoPessoa()); },
        [&](db::TIBSQL& q) { media = q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsFloat(); }, FBancoDados);
    // The cast drops any fraction towards zero, so 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int>(media);
}

int TDMContatos::QuantidadeVendasCliente() {
    // With no person loaded there is no code to count by, so the answer is 0 without a query.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return 0;
    int n = 0;
    ConsultarLinhas(
        "select cast(COUNT(*) as DM_QUANTIDADE_INTEIRA) from VENDAS where TIPO = :TIPO_VENDA and CLIENTE = :CODIGO",
        [&](db::TIBSQL& q) {
            q.ParamByName("TIPO_VENDA")->SetAsString("V");
            q.ParamByName("CODIGO")->SetAsInteger(codigoPessoa());
        },
        [&](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); }, FBancoDados);
    return n;
}

// A parameter change does not refresh an open query, hence the close before setting the person.
void TDMContatos::AbrirHistoricoAlteracoes() {
    qryHistoricoAlteracaoPessoa.Close();
    qryHistoricoAlteracaoPessoa.ParamByName("PESSOA")->SetAsInteger(codigoPessoa());
    qryHistoricoAlteracaoPessoa.Open();
}

// Shows the window modally once the user, or an authorizer who meets the same rule, is cleared.
// With no person loaded it returns silently.
void TDMContatos::MostrarHistoricoAlteracoes() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    if (!podeVerAlteracoes(Usuario)) {
        const std::string texto = rtl::Format("Visualizar histórico de alterações: %5.5d - %s",
                                              {codigoPessoa(), TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString()});
        // A result below 1 counts as no authorization and stops here, before the form is created
        // or the query opened.
        if (SolicitarSupervisor(texto, podeVerAlteracoes) < 1)
            throw rtl::Exception("Autorizador sem permissões suficientes");
    }
    auto* form = ui::New<TFormHistoricoAlteracaoPessoa>(nullptr);
    // Declared before the query is opened, so the query is closed and the form freed even when
    // opening or showing throws.
    struct TFechar {
        TDMContatos& dm;
        TFormHistoricoAlteracaoPessoa* f;
        ~TFechar() {
            dm.qryHistoricoAlteracaoPessoa.Close();
            ui::Free(f);
        }
    } fechar{*this, form};
    AbrirHistoricoAlteracoes();
    form->SetDataSets(&qryHistoricoAlteracaoPessoa, &TabelaPrincipal);
    form->ShowModal();
}

}  // namespace quarv
