/*
 * Keeps the accounts payable: a title in PAGAR is the master row and its payments in PAGAMENTOS
 * are the detail rows. The constructor builds the fields, the SQL and the event handlers; typed
 * values then pass through validators that look for duplicates and check the creditor's credit
 * limit. Posting or deleting a payment adds its difference to the totals of the open title,
 * measured against the values the row had on entry (FAoEntrar). PostarDataSets saves, and can
 * split a new title into monthly instalments. Handlers that test FInterno stand aside for values
 * set by the program through definir.
 */
#include "business/finance/PagarDados.h"

#include "business/finance/AutorizacaoFinanceiro.h"
#include "business/finance/CamposFinanceiro.h"
#include "business/finance/ContasDados.h"
#include "business/finance/FormaPagamentoDados.h"
#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/Parametro.h"
#include "common/IndicadorProgresso.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastroQUARV.h"
#include "framework/EdicaoData.h"
#include "framework/Interfaces.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/CentroCustoDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;

namespace {

// Serves both as the main query and, with a where clause added, as the query that reads one title
// by ID, so the text must end where a where can follow.
std::string selectPagar() {
    // VALOR_BASE_ANTERIOR is the title's stored effect on the creditor's balance: an unpaid title
    // of 100 gives -100, a fully paid one 0. The purchase instalment is found by PARCELA or, when
    // that is null, by the document number: order 123, instalment 2 must read 0000123/02.
    // RDB$DATABASE has one row and is joined just to carry the condition on the ID.
    return "select PG.ID, PG.EMPRESA, PG.NUMERO_DOCUMENTO, PG.DATAEMISSAO, PG.DATALANCTO, PG.DESPESA, PG.GRUPO,\n"
           "PG.CENTRO_CUSTO, CC.DESCRICAO DESCRICAO_CCUSTO, cast(PG.HISTORICO as VARCHAR(80)) HISTORICO,\n"
           "PG.AGENDA_PAGAMENTO, PG.FORNECEDOR, PE.NOME_RAZAOSOCIAL NOME_FORNECEDOR, PG.NOME_CREDOR, PG.DATAVENCTO,\n"
           "PG.MES_REFERENCIA, PG.VALOR, PG.JUROS, PG.DESCONTO, PG.VALORPAGO, PG.QUITADO, PG.OBSERVACOES,\n"
           "(select max(PX.DATAPAGTO) from PAGAMENTOS PX inner join RDB$DATABASE on (PX.ID = PG.ID)) DATA_ULTIMO_PAGAMENTO,\n"
           "PG.VALORPAGO - PG.JUROS + PG.DESCONTO - PG.VALOR VALOR_BASE_ANTERIOR, PG.COMPRA, PG.PARCELA,\n"
           "iif(PG.FICHA_PESSOA is null, 0, 1) VINC_FICHA,\n"
           "cast(FP.SIGLA || coalesce('-' || PCC.NUMERO_DOC, '') as varchar(24)) DOC_ORIGEM,\n"
           "coalesce(NF.NUMERO, CP.NOTAFISCAL) NOTAFISCAL\n"
           "from PAGAR PG\n"
           "left join PESSOAS PE on (PE.CODIGO = PG.FORNECEDOR)\n"

           "left join CENTRO_CUSTO CC on (CC.CODIGO = PG.CENTRO_CUSTO)\n"
           "left join PCCOMPRA PCC on (PCC.NUMPEDIDO = PG.COMPRA and (PCC.PARCELA = PG.PARCELA or (PG.PARCELA is null "
           "and cast(LPAD(PCC.NUMPEDIDO, 7, '0') || '/' || lpad(PCC.PARCELA, 2, '0') as CHAR(10)) = "
           "PG.NUMERO_DOCUMENTO)))\n"
           "left join COMPRAS CP on (CP.NUMPEDIDO = PCC.NUMPEDIDO)\n"
           "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = CP.ID_NOTAFISCAL)\n"
           "left join FORMA_PAGAMENTO FP on (FP.CODIGO = PCC.FORMA_PAGAMENTO)";
}

// Pads the instalment with zeros to the width of the count, so numbers sort as text: with two
// digits, instalment 3 of document 500 becomes 500/03.
std::string parcela(const std::string& numero, int i, int digitos) {
    std::string n = std::to_string(i);
    if (static_cast<int>(n.size()) < digitos) n = std::string(static_cast<size_t>(digitos) - n.size(), '0') + n;
    return numero + "/" + n;
}

// The search goes on after the inserted text, so a replacement that contains the mark is not
// replaced again. The mark must not be empty, as an empty one is found at every position and the
// loop would not end.
std::string substituir(std::string texto, const std::string& de, const std::string& para) {
    for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
        texto.replace(p, de.size(), para);
    return texto;
}

}  // namespace

// The month name comes in capitals from the format settings, whose list starts at 0, hence the -
// 1. With Portuguese names and a due date in March 2024 the two marks become MARÇO and 2024.
// Callers must have a due date; BeforePost returns earlier when it is null.
std::string ExpandirMacrosHistorico(const std::string& Texto, rtl::TDateTime Vencimento) {
    const std::string mes = rtl::AnsiUpperCase(rtl::FormatSettings().LongMonthNames[rtl::MonthOf(Vencimento) - 1]);
    return substituir(substituir(Texto, "<<mes_vencimento_extenso>>", mes), "<<ano_vencimento>>",
                      std::to_string(rtl::YearOf(Vencimento)));
}

void TDMPagar::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    // The search grid: due (green), overdue (red), settled (silver; the
    // later rule wins).
    const rtl::Variant hoje = rtl::Variant::FromDate(DiaLojaPadrao(FBancoDados));
    // The store's day is taken once, when the module is created, and all three rules are added in
    // rising priority: a settled title that is overdue must end up silver, so QUITADO stays last.
    AdicionarRegistroDestacado("DATAVENCTO", 4, hoje, ui::clGreen, "A Vencer");
    AdicionarRegistroDestacado("DATAVENCTO", 1, hoje, ui::clRed, "Vencida");
    AdicionarRegistroDestacado("QUITADO", 0, std::string("S"), ui::clSilver, "Quitada");
    criarPesquisas();
    ligarPesquisas();
}

TDMPagar::~TDMPagar() = default;

// The look-up modules hold a database of their own and must follow this one, or they would go on
// reading the former database. Null ones are skipped. The remembered user name is reset to -1 and
// null for the same reason.
void TDMPagar::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    for (TDMCadastro* m : std::initializer_list<TDMCadastro*>{FDMPessoas, FDMContas, FDMFuncionarios,
                                                             FDMFormaPagamento, FDMCentroCusto})
        if (m) m->SetBancoDados(FBancoDados);
    FNomeUsuario = {-1, rtl::Variant()};
}

// Sets a value that the user did not type. Handlers that test FInterno return at once while it is
// set, so such values raise no limit check, duplicate search or date warning. A plain SetAs call
// on a field runs those handlers.
void TDMPagar::definir(db::TField& Campo, const rtl::Variant& Valor) { AtribuirCalculado(Campo, Valor, FInterno); }

TDMPagar::TDMPagar(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMPagar");
    db::TIBDataSet& t = TabelaPrincipal;
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
    };
    campo("ID", TFieldType::ftInteger, 0, "ID", "PG.ID", 1);
    campo("EMPRESA", TFieldType::ftInteger, 0, "Empresa", "PG.EMPRESA")->DisplayFormat = "00000";
    // The same check hangs on NOME_CREDOR, so it runs whichever of the number and the creditor is
    // typed last.
    campo("NUMERO_DOCUMENTO", TFieldType::ftString, 60, "Nº do documento", "PG.NUMERO_DOCUMENTO")->OnValidate =
        [this](db::TField&) {
            if (!FInterno) ValidarDocumentoDuplicado();
        };
    campo("DATAEMISSAO", TFieldType::ftDate, 0, "Emissão", "PG.DATAEMISSAO", 0, true);
    campo("DATALANCTO", TFieldType::ftDate, 0, "Lançamento", "PG.DATALANCTO", 0, true);
    campo("DESPESA", TFieldType::ftString, 50, "Despesa", "PG.DESPESA");
    campo("GRUPO", TFieldType::ftString, 50, "Grupo", "PG.GRUPO");
    campo("CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de custo", "PG.CENTRO_CUSTO");
    campo("DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Descrição do centro de custo", "CC.DESCRICAO");
    campo("HISTORICO", TFieldType::ftString, 80, "Histórico", "PG.HISTORICO");
    campo("AGENDA_PAGAMENTO", TFieldType::ftDateTime, 0, "Data prevista para pagamento", "PG.AGENDA_PAGAMENTO");
    campo("FORNECEDOR", TFieldType::ftInteger, 0, "Credor", "PG.FORNECEDOR");   // its look-up: PagarPesquisas.cpp
    campo("NOME_FORNECEDOR", TFieldType::ftString, 120, "Nome do credor", "PE.NOME_RAZAOSOCIAL");
    campo("NOME_CREDOR", TFieldType::ftString, 120, "Credor", "PG.NOME_CREDOR")->OnValidate = [this](db::TField&) {
        if (!FInterno) ValidarDocumentoDuplicado();
    };
    campo("DATAVENCTO", TFieldType::ftDate, 0, "Vencimento", "PG.DATAVENCTO", 0, true)->OnValidate =
        [this](db::TField& f) {
            if (FInterno) return;
            // The credit limit comes first and can refuse the date by an exception. The weekend
            // and holiday messages below are warnings, after which the date stands.
            verificarLimite(false);
            if (f.IsNull()) return;
            const rtl::TDateTime d = f.AsDateTime();
            const int dia = rtl::DayOfWeek(d);
            // DayOfWeek counts from Sunday as 1 to Saturday as 7, while the list of names starts
            // at 0. A holiday on a Sunday gives two messages.
            if (dia == 1 || dia == 7)
                ui::MessageDlg(rtl::Format("ATENÇÃO!\r\n\r\nData de vencimento informada (%s) é %s",
                                           {rtl::FormatDateTime("dd/mm/yyyy", d),
                                            rtl::AnsiUpperCase(rtl::FormatSettings().LongDayNames[dia - 1])}),
                               ui::mtWarning, ui::mbOK);
            if (Feriado(d))
                ui::MessageDlg(rtl::Format("ATENÇÃO!\r\n\r\nData de vencimento informada (%s) é %s",
                                           {rtl::FormatDateTime("dd/mm/yyyy", d), std::string("FERIADO")}),
                               ui::mtWarning, ui::mbOK);
        };
    for (const char* c : {"DATAEMISSAO", "DATALANCTO", "DATAVENCTO"}) ExigirDataDeDinheiro(*t.FieldByName(c));
    ConfigurarMesReferencia(*campo("MES_REFERENCIA", TFieldType::ftFixedChar, 6, "Mês ref.", "PG.MES_REFERENCIA"));
    for (const char* n : {"VALOR", "JUROS", "DESCONTO", "VALORPAGO"}) {
        db::TField* f = campo(n, TFieldType::ftBCD, 4, n, std::string("PG.") + n);
        f->DisplayFormat = ",0.00";
        // VALORPAGO gets no check here because it is a total fed by somarTotais; the limit was
        // already checked on the fields of the payment itself.
        if (std::string(n) != "VALORPAGO") f->OnValidate = [this](db::TField&) { verificarLimite(false); };
    }
    t.FieldByName("VALOR")->SetDisplayLabel("Valor");
    t.FieldByName("JUROS")->SetDisplayLabel("Juros");
    t.FieldByName("DESCONTO")->SetDisplayLabel("Desconto");
    t.FieldByName("VALORPAGO")->SetDisplayLabel("Valor pago R$");
    campo("QUITADO", TFieldType::ftFixedChar, 1, "Quitado", "PG.QUITADO");
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "PG.OBSERVACOES");
    campo("DATA_ULTIMO_PAGAMENTO", TFieldType::ftDate, 0, "Último pagamento",
          "(select max(PX.DATAPAGTO) from PAGAMENTOS PX inner join RDB$DATABASE on (PX.ID = PG.ID))")->ReadOnly = true;
    db::TField* base = campo("VALOR_BASE_ANTERIOR", TFieldType::ftBCD, 4, "Base anterior",
                             "PG.VALORPAGO - PG.JUROS + PG.DESCONTO - PG.VALOR");
    base->Visible = false;
    campo("COMPRA", TFieldType::ftInteger, 0, "Pedido nº", "PG.COMPRA")->DisplayFormat = "0000000";
    campo("PARCELA", TFieldType::ftInteger, 0, "Parcela", "PG.PARCELA");
    campo("VINC_FICHA", TFieldType::ftInteger, 0, "Lançamento em ficha", "iif(PG.FICHA_PESSOA is null, 0, 1)");
    campo("DOC_ORIGEM", TFieldType::ftString, 24, "Doc. origem", "FP.SIGLA || coalesce('-' || PCC.NUMERO_DOC, '')");
    campo("NOTAFISCAL", TFieldType::ftInteger, 0, "Nº NF", "coalesce(NF.NUMERO, CP.NOTAFISCAL)");
    db::TField* devido = t.AddField("DEVIDO", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    devido->SetDisplayLabel("Valor devido R$");
    devido->DisplayFormat = ",0.00";
    // What is still owed, rounded to cents: 100.00 plus 5.00 interest, less 2.00 discount and
    // 50.00 paid, gives 53.00.
    t.OnCalcFields = [](db::TDataSet& ds) {
        ds.FieldByName("DEVIDO")->SetAsCurrency(rtl::RoundCurrHalfUp(
            ds.FieldByName("VALOR")->AsCurrency() + ds.FieldByName("JUROS")->AsCurrency() -
                ds.FieldByName("DESCONTO")->AsCurrency() - ds.FieldByName("VALORPAGO")->AsCurrency(),
            2));
    };
    // JUROS, DESCONTO, VALORPAGO and QUITADO are not among these columns: the module shows and
    // adjusts them on screen but does not write them to PAGAR. COMPRA and PARCELA are left out as
    // well, so an edit cannot cut the title from its purchase.
    DefinirSQLAtualizacao(t, "PAGAR",
                          {"ID", "EMPRESA", "NUMERO_DOCUMENTO", "DATAEMISSAO", "DATALANCTO", "DESPESA", "GRUPO",
                           "CENTRO_CUSTO", "HISTORICO", "AGENDA_PAGAMENTO", "FORNECEDOR", "NOME_CREDOR", "DATAVENCTO",
                           "VALOR", "OBSERVACOES", "MES_REFERENCIA"},
                          {"ID"}, selectPagar() + "\nwhere PG.ID = :ID");
    // A payable of a purchase keeps what the purchase gave it.
    std::string modificar = "update PAGAR set\n  ID = :ID, EMPRESA = :EMPRESA, AGENDA_PAGAMENTO = :AGENDA_PAGAMENTO,\n"
                            "  OBSERVACOES = :OBSERVACOES,\n"
                            "  NUMERO_DOCUMENTO = iif(COMPRA is null or PARCELA is not null, :NUMERO_DOCUMENTO, "
                            "NUMERO_DOCUMENTO)";
    // With a purchase, each of these columns is written back with its own stored value, whatever
    // the screen holds. The document number has a looser rule: it is fixed just when PARCELA is
    // null, because selectPagar then finds the purchase instalment by that number.
    for (const char* c : {"DATAEMISSAO", "DATALANCTO", "DESPESA", "GRUPO", "CENTRO_CUSTO", "HISTORICO", "FORNECEDOR",
                          "NOME_CREDOR", "DATAVENCTO", "VALOR", "MES_REFERENCIA"})
        modificar += std::string(",\n  ") + c + " = iif(COMPRA is null, :" + c + ", " + c + ")";
    // Replaces the update text, so it has to come after DefinirSQLAtualizacao.
    t.ModifySQL().SetText(modificar + "\nwhere ID = :OLD_ID");
    t.GeneratorField.Generator = "GEN_PAGAR_ID";
    t.GeneratorField.Field = "ID";
    t.BeforePost = [this](db::TDataSet& ds) {
        // While a new title still waits to be split, its macros stay as typed. PostarDataSets
        // expands them for each due date and sets FNumeroParcelas to 1 before it posts.
        if (ds.State() == TDataSetState::dsInsert && FNumeroParcelas > 1) return;
        db::TField* h = ds.FieldByName("HISTORICO");
        if (ds.FieldByName("DATAVENCTO")->IsNull()) return;
        const std::string expandido = ExpandirMacrosHistorico(h->AsString(), ds.FieldByName("DATAVENCTO")->AsDateTime());
        // The field takes 80 characters but the expanded text may have 40. The month mark alone
        // has 26 characters and shrinks to a name such as MAIO, so a typed text above 40 can still
        // pass.
        if (rtl::Length(expandido) > 40)
            throw rtl::Exception(rtl::Format("O tamanho do campo '%s' é maior que o permitido", {h->DisplayLabel()}));
        if (expandido != h->AsString()) definir(*h, expandido);
    };

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "ID", 1);
    AdicionarCampo(d, "NUMPAG", TFieldType::ftInteger, 0, "#", 1, true);
    AdicionarCampo(d, "DATAPAGTO", TFieldType::ftDate, 0, "Data Pagto.")->OnValidate =
        [this](db::TField&) { verificarLimite(true); };
    d.FieldByName("DATAPAGTO")->EditMask = "!99/99/9999;1;_";
    ExigirDataDeDinheiro(*d.FieldByName("DATAPAGTO"));
    for (const char* n : {"JUROPAGO", "VALORPAGO", "DESCONTO"}) {
        db::TField* f = AdicionarCampo(d, n, TFieldType::ftBCD, 4, n);
        f->DisplayFormat = ",0.00";
        f->OnValidate = [this](db::TField&) { verificarLimite(true); };
    }
    d.FieldByName("JUROPAGO")->SetDisplayLabel("Juros");
    d.FieldByName("DESCONTO")->SetDisplayLabel("Desconto");
    d.FieldByName("VALORPAGO")->SetDisplayLabel("Valor pago");
    // Moves the paid amount by the change in interest: with 100 paid, interest from 0 to 5 gives
    // 105, and then from 5 to 3 gives 103. If VALORPAGO was typed since the last change, the typed
    // amount is kept once and the flag is cleared. definir keeps this adjustment from counting as
    // typed, and FUltimos must follow in both cases or the next difference would be wrong.
    d.FieldByName("JUROPAGO")->OnChange = [this](db::TField& f) {
        if (FInterno) return;
        const Currency novo = f.AsCurrency();
        if (!FPagoAlterado) {
            db::TField* pago = TabelaDetalhe.FieldByName("VALORPAGO");
            definir(*pago, pago->AsCurrency() + (novo - FUltimos.Juros));
        }
        FPagoAlterado = false;
        FUltimos.Juros = novo;
    };
    // Mirrors the interest handler with the sign turned: with 100 paid, a discount from 0 to 10
    // gives 90. Both handlers share FPagoAlterado, so a typed amount survives the next change of
    // either field, not of both.
    d.FieldByName("DESCONTO")->OnChange = [this](db::TField& f) {
        if (FInterno) return;
        const Currency novo = f.AsCurrency();
        if (!FPagoAlterado) {
            db::TField* pago = TabelaDetalhe.FieldByName("VALORPAGO");
            definir(*pago, pago->AsCurrency() - (novo - FUltimos.Desconto));
        }
        FPagoAlterado = false;
        FUltimos.Desconto = novo;
    };
    d.FieldByName("VALORPAGO")->OnChange = [this](db::TField&) {
        if (!FInterno) FPagoAlterado = true;
    };
    AdicionarCampo(d, "FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "Forma de pagamento");   // PagarPesquisas.cpp
    AdicionarCampo(d, "SIGLA_FP", TFieldType::ftFixedChar, 3, "FP")->OnValidate = [this](db::TField& f) {
        siglaDigitada(f);
    };
    AdicionarCampo(d, "DESCRICAO_FP", TFieldType::ftString, 60, "Descrição");
    AdicionarCampo(d, "CONTA", TFieldType::ftInteger, 0, "Conta", 0, true)->OnValidate =
        [this](db::TField& f) { validarContaPagamento(f); };
    AdicionarCampo(d, "DESCRICAO_CONTA", TFieldType::ftString, 10, "Conta")->ReadOnly = true;
    AdicionarCampo(d, "RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável");
    AdicionarCampo(d, "NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do responsável");
    AdicionarCampo(d, "VALOR_BASE_ANTERIOR", TFieldType::ftBCD, 4, "Base anterior")->Visible = false;
    AdicionarCampo(d, "NUMCHEQUE", TFieldType::ftInteger, 0, "Cheque")->ReadOnly = true;
    AdicionarCampo(d, "COMPENSACAO_ID", TFieldType::ftInteger, 0, "Comp. #")->ReadOnly = true;
    d.AddField("DESC_RESPONSAVEL", TFieldType::ftString, 15, db::TFieldKind::fkCalculated)->SetDisplayLabel("Resp.");
    d.OnCalcFields = [](db::TDataSet& ds) {
        db::TField* c = ds.FieldByName("RESPONSAVEL");
        ds.FieldByName("DESC_RESPONSAVEL")
            ->SetAsString(c->AsInteger() > 0 ? rtl::Format("%5.5d - %s", {c->AsInteger(),
                                                                          TruncarNaPalavra(ds.FieldByName("NOME_RESPONSAVEL")->AsString(), 10)})
                                             : std::string());
    };
    // Account 99999 has its text fixed here as CAIXA, the same text that TabelaDetalheNewRecord
    // and validarContaPagamento set for ContaCaixa. Cheques and compensations are matched by title
    // and payment number together, since NUMPAG is counted within a title.
    d.SelectSQL().SetText(
        "select PM.ID, PM.NUMPAG, PM.DATAPAGTO, PM.JUROPAGO, PM.VALORPAGO, PM.DESCONTO, PM.FORMA_PAGAMENTO,\n"
        "FP.SIGLA SIGLA_FP, FP.DESCRICAO DESCRICAO_FP, PM.CONTA,\n"
        "cast(iif(PM.CONTA = 99999, 'CAIXA', CT.NUMERO) as varchar(10)) DESCRICAO_CONTA, PM.RESPONSAVEL,\n"
        "FU.NOME_RAZAOSOCIAL NOME_RESPONSAVEL, PM.VALORPAGO - PM.JUROPAGO + PM.DESCONTO VALOR_BASE_ANTERIOR,\n"
        "CH.NUMCHEQUE, CCP.COMPENSACAO_ID\n"
        "from PAGAMENTOS PM\n"
        "left join CONTAS CT on (CT.CODIGO = PM.CONTA)\n"
        "left join PESSOAS FU on (FU.CODIGO = PM.RESPONSAVEL)\n"
        "left join CHEQUE_PAGAMENTO CHP on (CHP.PAGAR_ID = PM.ID and CHP.PAGAMENTO_NUMPAG = PM.NUMPAG)\n"
        "left join CHEQUES CH on (CH.NUMLANCTO = CHP.CHEQUE_NUMLANCTO)\n"
        "left join COMPENSACAO_PAGAMENTOS CCP on (CCP.PAGAR_ID = PM.ID and CCP.PAGAMENTO_NUMPAG = PM.NUMPAG)\n"
        "left join FORMA_PAGAMENTO FP on (FP.CODIGO = PM.FORMA_PAGAMENTO)\n"
        "where PM.ID = :ID\norder by PM.ID, PM.NUMPAG");
    DefinirSQLAtualizacao(d, "PAGAMENTOS",
                          {"ID", "NUMPAG", "CONTA", "DATAPAGTO", "FORMA_PAGAMENTO", "JUROPAGO", "DESCONTO",
                           "RESPONSAVEL", "VALORPAGO"},
                          {"ID", "NUMPAG"});
    // A payment that came from a compensation of accounts is closed to editing. EAbort stops the
    // edit without an error message, unlike deletion, which explains itself first.
    d.BeforeEdit = [](db::TDataSet& ds) {
        if (!ds.FieldByName("COMPENSACAO_ID")->IsNull()) throw rtl::EAbort();
    };
    d.AfterEdit = [this](db::TDataSet& ds) { responsavelPadrao(ds); };
    d.BeforeDelete = [](db::TDataSet& ds) {
        if (!ds.FieldByName("COMPENSACAO_ID")->IsNull()) {
            ui::MessageDlg("Pagamento não pode ser excluído pois é proveniente de uma compensação de contas",
                           ui::mtWarning, ui::mbOK);
            throw rtl::EAbort();
        }
    };
}

std::string TDMPagar::GetSQLPrincipal() { return selectPagar(); }
std::string TDMPagar::GetTabelaLog() { return "PAGAR"; }

void TDMPagar::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    definir(*DataSet.FieldByName("EMPRESA"), 1);
    const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
    for (const char* c : {"DATAEMISSAO", "DATALANCTO", "DATAVENCTO"}) definir(*DataSet.FieldByName(c), hoje);
    for (const char* c : {"VALOR", "JUROS", "DESCONTO", "VALORPAGO", "VALOR_BASE_ANTERIOR"})
        definir(*DataSet.FieldByName(c), 0);
    definir(*DataSet.FieldByName("QUITADO"), std::string("N"));
    // Zero values as the starting point, so that nothing of the title shown before enters the
    // first difference.
    FAoEntrar = FUltimos = TValores();
    // Opens the payments on ID 0 to show an empty list for the new title. While FGravando is set
    // this is left out, so that the appends of a running save do not disturb the payments.
    if (!FGravando) {
        TabelaDetalhe.Close();
        TabelaDetalhe.ParamByName("ID")->SetAsInteger(0);
        TabelaDetalhe.Open();
        FMaiorNumPag = 0;
    }
}

void TDMPagar::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // An inserted title is skipped because TabelaPrincipalNewRecord has already prepared its empty
    // payments; reopening here would undo that.
    if (FGravando || DataSet.State() == TDataSetState::dsInsert) return;
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("ID")->SetAsInteger(DataSet.FieldByName("ID")->AsInteger());
    TabelaDetalhe.Open();
    // The highest number is needed before a payment is added, as TabelaDetalheNewRecord gives the
    // next one. First then returns to the top of the list.
    FMaiorNumPag = GetUltimoValor(TabelaDetalhe, "NUMPAG");
    TabelaDetalhe.First();
}

// The order of the three values must match the order of the members in TValores: interest,
// discount, paid.
TDMPagar::TValores TDMPagar::valoresPagamento() {
    const db::TIBDataSet& d = TabelaDetalhe;
    return {d.FieldByName("JUROPAGO")->AsCurrency(), d.FieldByName("DESCONTO")->AsCurrency(),
            d.FieldByName("VALORPAGO")->AsCurrency()};
}

void TDMPagar::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    definir(*DataSet.FieldByName("ID"), TabelaPrincipal.FieldByName("ID")->AsVariant());
    // A provisional number, as PostarDataSets may renumber it against the database. Taking it from
    // FMaiorNumPag and not from the row count avoids reusing a number after a deletion in the
    // middle.
    definir(*DataSet.FieldByName("NUMPAG"), FMaiorNumPag + 1);
    definir(*DataSet.FieldByName("DATAPAGTO"), DiaLojaPadrao(FBancoDados));
    for (const char* c : {"JUROPAGO", "DESCONTO", "VALORPAGO"}) definir(*DataSet.FieldByName(c), 0);
    responsavelPadrao(DataSet);
    definir(*DataSet.FieldByName("CONTA"), ContaCaixa);
    definir(*DataSet.FieldByName("DESCRICAO_CONTA"), std::string("CAIXA"));
    // From zero, the first post adds the whole payment to the title's totals.
    FAoEntrar = FUltimos = TValores();
    FPagoAlterado = false;
}

void TDMPagar::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // A new row already got its zeros in TabelaDetalheNewRecord. For another row the values on
    // entry become the base from which somarTotais measures later changes.
    if (DataSet.State() == TDataSetState::dsInsert) return;
    FAoEntrar = FUltimos = DataSet.IsEmpty() ? TValores() : valoresPagamento();
}

// Adds just the change of one payment to the title. A payment going from 100 to 120 paid, with
// interest from 0 to 5, adds 20 to VALORPAGO and 5 to JUROS. Outside insert or edit of the title
// it does nothing, since the fields could not be set.
void TDMPagar::somarTotais(const TValores& Antes, const TValores& Depois) {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    db::TIBDataSet& t = TabelaPrincipal;
    auto somar = [&](const char* c, Currency delta) { definir(*t.FieldByName(c), t.FieldByName(c)->AsCurrency() + delta); };
    somar("JUROS", Depois.Juros - Antes.Juros);
    somar("DESCONTO", Depois.Desconto - Antes.Desconto);
    somar("VALORPAGO", Depois.Pago - Antes.Pago);
}

void TDMPagar::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    FMaiorNumPag = std::max(FMaiorNumPag, DataSet.FieldByName("NUMPAG")->AsInteger());
    const TValores agora = valoresPagamento();
    somarTotais(FAoEntrar, agora);
    // The posted values become the new base; without this, posting the same row twice would add
    // its first change again.
    FAoEntrar = FUltimos = agora;
}

void TDMPagar::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    // FAoEntrar still has to hold the deleted row here, so that zero minus its values takes it out
    // of the totals. The next line then takes up the row that is now current.
    somarTotais(FAoEntrar, TValores());
    FAoEntrar = FUltimos = DataSet.IsEmpty() ? TValores() : valoresPagamento();
}

// Fills in the account's text for the code entered. It does not test FInterno, so it also serves
// accounts set by the program. ContaCaixa is not looked up in the register; other codes go to
// SelecionarConta, which can change both code and text.
void TDMPagar::validarContaPagamento(db::TField& Campo) {
    if (Campo.IsNull()) return;
    std::string numero = "CAIXA";
    if (Campo.AsInteger() != ContaCaixa) {
        int codigo = Campo.AsInteger();
        FDMContas->SelecionarConta(codigo, numero);
        if (codigo <= 0) return;   // an account the register does not offer: nothing changes
    }
    definir(*TabelaDetalhe.FieldByName("DESCRICAO_CONTA"), numero);
}

// Turns a refusal into an exception, which makes the field validation that called it reject the
// typed value.
void TDMPagar::verificarLimite(bool ComPagamento) {
    if (FInterno) return;
    if (!VerificarLimiteCredito(ComPagamento)) throw rtl::Exception("Autorizador sem permissões suficientes");
}

// Returns true when the change may stand. It measures how far the change lowers the creditor's
// balance and compares the result with the limit. A title without a registered creditor, a change
// that lowers nothing and a limit of zero pass without reading the balance.
bool TDMPagar::VerificarLimiteCredito(bool ComPagamento) {
    db::TIBDataSet& t = TabelaPrincipal;
    if (t.FieldByName("FORNECEDOR")->IsNull()) return true;
    const int credor = t.FieldByName("FORNECEDOR")->AsInteger();
    const Currency base = t.FieldByName("VALOR_BASE_ANTERIOR")->AsCurrency();
    Currency novo = t.FieldByName("VALORPAGO")->AsCurrency() - t.FieldByName("JUROS")->AsCurrency() +
                    t.FieldByName("DESCONTO")->AsCurrency() - t.FieldByName("VALOR")->AsCurrency();
    db::TIBDataSet& d = TabelaDetalhe;
    // The title's totals still contain this payment as it was on entry, so that part is taken out
    // and the values now on screen are put in. For an unpaid title of 100, typing a payment of 100
    // takes novo from -100 to 0, an increase of 100 over the base.
    if (ComPagamento && d.Active())
        novo = d.FieldByName("DESCONTO")->AsCurrency() + d.FieldByName("VALORPAGO")->AsCurrency() -
               d.FieldByName("JUROPAGO")->AsCurrency() + novo - (FAoEntrar.Pago - FAoEntrar.Juros + FAoEntrar.Desconto);
    const Currency acrescimo = novo - base;
    if (acrescimo <= Currency()) return true;
    Currency limite;
    ConsultarLinhas(
        "select LIMITE from CLIENTES where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(credor); },
        [&](db::TIBSQL& q) { limite = q.Fields(0)->AsCurrency(); }, FBancoDados);
    // A creditor with no row in CLIENTES also ends here, because limite then keeps its initial
    // zero.
    if (limite.IsZero()) return true;
    // Declared before the pointer and kept to the end of the method, since the parameters returned
    // may be owned by it.
    std::unique_ptr<TParametros> temporario;
    TParametros* p = ParametrosDoModulo(*this, temporario);
    // The balance on the current payment's date, or the current one.
    const bool porData = p && p->GetValorBaseLimiteCreditoPagamento() == blSaldoDia && d.Active() && !d.IsEmpty() &&
                         !d.FieldByName("DATAPAGTO")->IsNull();
    // Also places FDMPessoas on the creditor, whose balance SaldoEm is asked for below; it must
    // therefore come before both calls.
    if (!FDMPessoas->Localizar("CODIGO", std::to_string(credor)))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {"Fornecedor", std::to_string(credor)}));
    Currency saldo;
    if (porData) {
        TIndicadorProgresso progresso("Calculando saldo...", 0, false);
        saldo = FDMPessoas->SaldoEm(d.FieldByName("DATAPAGTO")->AsDateTime());
    } else {
        saldo = FDMPessoas->SaldoEm(0);
    }
    // With a balance of 50 and an increase of 100 the result is -50: a limit of 200 lets it pass,
    // a limit of 30 does not.
    if (saldo - acrescimo >= -limite) return true;
    ui::MessageDlg(rtl::Format("Limite de crédito ultrapassado\rSaldo Atual: R$ %.2f", {saldo.ToDouble()}),
                   ui::mtInformation, ui::mbOK);
    // Going over the limit is not final: a user with LiberarPagamento can authorise it, and that
    // answer becomes the result.
    return AutorizarAlteracao(*this, [](const TUsuario& u) { return u.LiberarPagamento != 0; },
                              rtl::Format("Liberar pagamento: limite de crédito ultrapassado. Credor: %5.5d - %s",
                                          {credor, t.FieldByName("NOME_FORNECEDOR")->AsString()}));
}

// An existing title is posted and its new payments are numbered. A new one is posted as the first
// instalment, then the others are appended as separate titles one month apart. The checks that can
// refuse a split run before the first post.
void TDMPagar::PostarDataSets() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (t.State() != TDataSetState::dsInsert) {
        TDMCadastro1xNQUARV::PostarDataSets();
        // Another station may have paid this title since it was read.
        FMaiorNumPag = NumerarNovosDetalhes("NUMPAG", [&] {
            // coalesce gives 0 for a title without payments, so numbering then starts at 1.
            int gravado = 0;
            ConsultarLinhas(
                "select coalesce(max(NUMPAG), 0) from PAGAMENTOS where ID = :ID",
                [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(t.FieldByName("ID")->AsInteger()); },
                [&](db::TIBSQL& q) { gravado = q.Fields(0)->AsInteger(); }, FBancoDados);
            return gravado;
        });
        return;
    }
    const int n = FNumeroParcelas;
    const int digitos = static_cast<int>(std::to_string(n).size());
    const std::string numero = t.FieldByName("NUMERO_DOCUMENTO")->AsString();
    const std::string historico = t.FieldByName("HISTORICO")->AsString();
    const rtl::TDateTime vencimento = t.FieldByName("DATAVENCTO")->AsDateTime();
    db::TField* campoHistorico = t.FieldByName("HISTORICO");
    if (n >= 2) {
        ConfirmarParcelas(n);
        // Counts the slash too: with 12 instalments a number of 27 characters gives 27 + 2 + 1 =
        // 30 and passes, one of 28 is refused. The field itself would accept 60.
        if (30 < rtl::Length(numero) + digitos + 1)
            throw rtl::Exception(
                "Quantidade de dígitos no número do documento não é suficiente para todas as parcelas.");
        // Month names differ in length, so a text that fits in MAIO may not fit in FEVEREIRO.
        // Testing all due dates beforehand keeps a later instalment from failing after earlier
        // ones were posted.
        for (int i = 1; i <= n; ++i)
            if (rtl::Length(ExpandirMacrosHistorico(historico, rtl::IncMonth(vencimento, i - 1))) > 40)
                throw rtl::Exception(rtl::Format("O tamanho do campo '%s' é maior que o permitido para a parcela %d",
                                                 {campoHistorico->DisplayLabel(), i}));
        if (TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty())
            throw rtl::Exception(
                "Contas a pagar com várias parcelas não podem ter pagamentos lançados neste momento.\r\nRemova o "
                "pagamento e grave as contas antes de baixá-las.");
    }
    // The names come along: the look-ups pass the module's own copies by.
    const std::vector<TCampoParcela> copias =
        LerValoresParcela(t, {"DATAEMISSAO", "DATALANCTO", "DESPESA", "GRUPO", "CENTRO_CUSTO", "DESCRICAO_CCUSTO",
                              "FORNECEDOR", "NOME_CREDOR", "NOME_FORNECEDOR", "VALOR", "JUROS", "DESCONTO", "EMPRESA"});
    // Read now, because the later appends make another row current and the first document's own
    // values are out of reach.
    const rtl::Variant agenda = t.FieldByName("AGENDA_PAGAMENTO")->AsVariant();
    const std::string mesRef = t.FieldByName("MES_REFERENCIA")->AsString();
    const std::string observacoes = t.FieldByName("OBSERVACOES")->AsString();
    if (n > 1) {
        definir(*t.FieldByName("NUMERO_DOCUMENTO"), parcela(numero, 1, digitos));
        definir(*campoHistorico, ExpandirMacrosHistorico(historico, vencimento));
    }
    // The local n keeps the count for the loop below. Left above 1, the field would also make
    // BeforePost skip its length check on every insert.
    FNumeroParcelas = 1;   // the first document expands its own macros as it is posted
    TDMCadastro1xNQUARV::PostarDataSets();
    const bool temObservacoes = !rtl::Trim(observacoes).empty();
    // 1: ask at each document until the user says Yes; 0: copy them.
    int modoCopia = LerConfiguracaoInt("pagar.copiar_observacoes", 1, true, FBancoDados);
    for (int i = 2; i <= n; ++i) {
        // A No leaves the mode at 1, so the question returns at the next instalment; a Yes sets it
        // to 0 and the rest are copied without asking. A configured value other than 0 or 1 copies
        // nothing.
        if (temObservacoes && modoCopia == 1 &&
            ui::MessageDlg("Copiar observações?", ui::mtConfirmation, ui::mbYesNo) == ui::mrYes)
            modoCopia = 0;
        const bool copiar = temObservacoes && modoCopia == 0;
        // Append runs TabelaPrincipalNewRecord, so today's dates and zero values are set first and
        // then replaced by the copies. The order cannot be turned round.
        t.Append();
        CopiarValoresParcela(t, copias, {"FORNECEDOR"},
                             [this](db::TField& f, const rtl::Variant& v) { definir(f, v); });
        // Counted from the first due date and not from the previous one: 31 January gives the last
        // day of February and then 31 March again, where a chain of single months would stay on
        // the 28th or 29th.
        const rtl::TDateTime v = rtl::IncMonth(vencimento, i - 1);
        definir(*t.FieldByName("NUMERO_DOCUMENTO"), parcela(numero, i, digitos));
        definir(*t.FieldByName("DATAVENCTO"), v);
        if (!agenda.IsNull()) definir(*t.FieldByName("AGENDA_PAGAMENTO"), rtl::IncMonth(agenda.AsDateTime(), i - 1));
        definir(*campoHistorico, ExpandirMacrosHistorico(historico, v));
        // Moves the month by way of its first day, so the year turns over correctly: 202411
        // becomes 202501 at the third instalment. A reference that does not have six characters is
        // not carried to the further instalments.
        if (mesRef.size() == 6) {
            // not typed: the stored reference month, aaaamm
            const rtl::TDateTime m = rtl::IncMonth(rtl::EncodeDate(std::stoi(mesRef.substr(0, 4)),
                                                                   std::stoi(mesRef.substr(4, 2)), 1),
                                                   i - 1);
            definir(*t.FieldByName("MES_REFERENCIA"), rtl::FormatDateTime("yyyymm", m));
        }
        if (copiar) definir(*t.FieldByName("OBSERVACOES"), observacoes);
        t.Post();
        // These rows are posted directly and not through the base class's PostarDataSets, so their
        // log entries are written here, after Post and with the ID of the new row.
        GravarLogTabela('I', GetTabelaLog(), t.FieldByName("ID")->AsVariant(), "", &TRLocal);
    }
    if (n > 1) t.First();
}

// A title that came from a purchase or is tied to a person's ledger entry takes its data from
// there and is not open to change.
bool TDMPagar::PermiteAlterarDados() {
    return TabelaPrincipal.FieldByName("COMPRA")->IsNull() && TabelaPrincipal.FieldByName("VINC_FICHA")->AsInteger() == 0;
}

bool TDMPagar::PermiteAlterarNumero() {
    // The update writes a new number only without a purchase or with PARCELA:
    // the edit follows that rule, so a typed number is never dropped.
    return TabelaPrincipal.FieldByName("COMPRA")->IsNull() || !TabelaPrincipal.FieldByName("PARCELA")->IsNull();
}

// False means that the creditor is at most a name typed in NOME_CREDOR, for which there is no
// credit limit check.
bool TDMPagar::CredorCadastrado() { return !TabelaPrincipal.FieldByName("FORNECEDOR")->IsNull(); }

// Prepares a payment for typing, adding one if the title has none. It refuses while the title
// itself is not being edited, as somarTotais would then drop the amounts. A row already in edit or
// insert is left as it is, and a compensated payment stops at BeforeEdit with EAbort.
bool TDMPagar::EditarPagamentoAtual() {
    if (!db::InEditModes(TabelaPrincipal.State())) return false;
    if (TabelaDetalhe.IsEmpty()) TabelaDetalhe.Append();
    else if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    return true;
}

void TDMPagar::DefinirContaPagamento(int Conta) {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    // Set directly and not through definir, so the field is handled like a typed one and
    // validarContaPagamento brings the account's text along.
    TabelaDetalhe.FieldByName("CONTA")->SetAsInteger(Conta);
}

int TDMPagar::ContaPagamento() { return TabelaDetalhe.FieldByName("CONTA")->AsInteger(); }

namespace {
// The static lives inside the function and is built on first use, so a window can be registered
// during program start in whatever order the files are initialised. The reference lets the
// registering function replace it.
std::function<void(const TPagamentoPIX&)>& janelaPagamentoPIX() {
    static std::function<void(const TPagamentoPIX&)> f;
    return f;
}
std::function<void(const TReciboPagamento&)>& impressaoReciboPagamento() {
    static std::function<void(const TReciboPagamento&)> f;
    return f;
}
}  // namespace

// A later registration replaces the earlier one, and an empty function makes the service
// unavailable again.
void RegistrarPagamentoPIX(std::function<void(const TPagamentoPIX&)> Janela) { janelaPagamentoPIX() = std::move(Janela); }

void RegistrarReciboPagamento(std::function<void(const TReciboPagamento&)> Impressao) {
    impressaoReciboPagamento() = std::move(Impressao);
}

void MostrarPagamentoPIX(const TPagamentoPIX& Pagamento) {
    // Relies on ServicoIndisponivel leaving by an exception; were it to return, the next line
    // would call an empty function and raise std::bad_function_call.
    if (!janelaPagamentoPIX()) ServicoIndisponivel("Pagamento com PIX");
    janelaPagamentoPIX()(Pagamento);
}

void TDMPagar::PagarComPIX() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    if (!janelaPagamentoPIX()) ServicoIndisponivel("Pagamento com PIX");
    TPagamentoPIX p;
    db::TField* credor = TabelaPrincipal.FieldByName("FORNECEDOR");
    // The keys come as one text separated by semicolons, and empty pieces are dropped: a;;b gives
    // two keys. A creditor without a register entry leaves the list empty.
    if (!credor->IsNull())
        for (const std::string& chave :
             rtl::SplitString(TDMPessoas::ChavesPIXPessoa(credor->AsInteger(), FBancoDados), ";"))
            if (!chave.empty()) p.Chaves.push_back(chave);
    p.Favorecido = TabelaPrincipal.FieldByName("NOME_CREDOR")->AsString();
    p.Documento = TabelaPrincipal.FieldByName("NUMERO_DOCUMENTO")->AsString();
    // The amount is that of the current payment, not the balance of the title; without a payment
    // Valor keeps its initial value.
    if (TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty()) p.Valor = TabelaDetalhe.FieldByName("VALORPAGO")->AsCurrency();
    janelaPagamentoPIX()(p);
}

void TDMPagar::ImprimirRecibo() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty())
        return;
    // Tested before the question, so the user is not asked to confirm a receipt that cannot be
    // printed.
    if (!impressaoReciboPagamento()) ServicoIndisponivel("Recibo de pagamento");
    if (ui::MessageDlg("Confirma a impressão do recibo de pagamento?", ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    TReciboPagamento r;
    r.Tipo = 0;
    // The receipt is identified by the title's ID, not by its typed document number, together with
    // the payment's number. The dates below span the whole possible range, so they do not narrow
    // that choice.
    r.Documento = TabelaPrincipal.FieldByName("ID")->AsString();
    r.Numero = TabelaDetalhe.FieldByName("NUMPAG")->AsInteger();
    r.Visualizar = false;
    r.DataInicial = rtl::MinDateTime;
    r.DataFinal = rtl::MaxDateTime;
    impressaoReciboPagamento()(r);
}

}  // namespace quarv
