// The model-65 fiscal note of a counter sale: header, carrier, items,
// payments, the link to the sale, the terminal's next number and the audit
// row, in one transaction.
#include <cmath>
#include <optional>
#include <thread>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "framework/TentativasConflito.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnTimeZone.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/nfce/NFCeDados.h"
#include "registers/IBPTDados.h"

namespace quarv::pdv {

using rtl::Currency;

namespace {

// The item source used twice: ItensVenda reads it for the totals and gravarItensNFCe for the
// note's rows, so both see the same columns. The joins to units, taxation and fuel are outer, so
// an item without them is still returned with nulls, and each must match at most one row per
// product or the item would repeat. FATOR_CONVERSAO is the sale unit's factor over the taxable
// unit's, a zero factor counting as absent: a box of 12 against a taxable unit of 1 gives 12,
// against a unit of 6 gives 2.
const char* const SQLItemVenda =
    "select ITV.PRODUTO, ITV.ITEM, ITV.NUMERO_SERIE, ITV.UNIDADE, PR.DESCRICAO, PR.TIPO, PR.NCM, PR.NBS, PR.EX_IPI, "
    "PR.CEST, PR.CSOSN, PR.LST, PR.INFORMACOES_ADICIONAIS, PR.CARGA_TRIBUTARIA, PR.IPI_CST, PR.IPI, PR.PIS_CST, "
    "PR.COFINS_CST, coalesce(PUC.CODIGO_BARRAS, PR.CODIGO_BARRAS) CODIGO_BARRAS, "
    "coalesce(PUT.UNIDADE, PR.UNIDADE) UNIDADE_TRIBUTAVEL, "
    "iif(PUT.UNIDADE is null, PR.CODIGO_BARRAS, PUT.CODIGO_BARRAS) GTIN_TRIBUTAVEL, "
    "cast(coalesce(nullif(ITV.FATOR_UNIDADE, 0), 1) as double precision) / "
    "coalesce(nullif(PUT.FATOR_UNIDADE, 0), nullif(PR.FATOR_UNIDADE, 0), 1) FATOR_CONVERSAO, "
    "TR.ICMS_CST, TR.ICMS_MODALIDADE_BC, TR.ICMS_REDUCAO_BC, TR.ALIQUOTA, TR.FCP, TR.ICMS_MODALIDADE_BC_ST, "
    "TR.ICMS_REDUCAO_BC_ST, TR.ICMS_MARGEM_ST, TR.ALIQUOTA_ST, TR.INCIDENCIA, TR.ALIQUOTA_ADREM, "
    "TR.ALIQUOTA_ADREM_RET, TR.ICMS_RED_ALIQ_ADREM, TR.ICMS_MOTIVO_RED_ALIQ_ADREM, TR.ICMS_DIFERIMENTO, "
    "TR.COD_AJUSTE, ITV.QUANT QUANTIDADE, ITV.VALORUNIT VALOR_UNITARIO, ITV.VALORTOTAL VALOR_TOTAL, "
    "coalesce(ITV.VDESCONTO, 0) VALOR_DESCONTO, iif(PC.CODIGO is null, 0, 1) COMBUSTIVEL "
    "from ITVENDA ITV inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO) "
    "left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = :UF) "
    "left join TRIBUTACOES TR on (TR.CODIGO = PT.TRIB_SAIDA) "
    "left join PRODUTOS_UNIDADES PUT on (PUT.PRODUTO = PR.CODIGO and PUT.TRIBUTAVEL_NACIONAL = 1) "
    "left join PRODUTOS_UNIDADES PUC on (PUC.PRODUTO = PR.CODIGO and PUC.UNIDADE = ITV.UNIDADE) "
    "left join PRODUTO_COMBUSTIVEL PC on (PC.CODIGO = PR.CODIGO) "
    "where ITV.NUMERO = :NUMERO order by ITV.ITEM";

// Two sources joined by position: payments at sight (ORDEM 0) and instalments (ORDEM 1), sorted by
// origin and then by item or parcel. The column names come from the first select, so a column
// added to one half needs its counterpart at the same place in the other. An instalment goes net
// of its promotional part, 100.00 with 10.00 promotional giving 90.00, and has no change. Its card
// brand and CNPJ are filled only when the person is a CONVENIO of TIPO 1.
const char* const SQLPagamentoVenda =
    "select 0 ORDEM, VA.ITEM, VA.FORMA_PAGAMENTO, FP.DESCRICAO, VA.VALOR_RECEBIDO, coalesce(VA.VALOR_TROCO, 0) "
    "VALOR_TROCO, cast('' as varchar(2)) BANDEIRA_CARTAO, PI.CPF_CNPJ CNPJ_CONVENIO, VA.NUMERO_AUTORIZACAO, "
    "VA.PIX_E2E, FP.TIPO_NFCE, FP.TIPO, PTI.CPF_CNPJ CPF_CNPJ_TITULAR, coalesce(FP.TEF, 0) TEF "
    "from VENDA_AVISTA VA inner join FORMA_PAGAMENTO FP on (FP.CODIGO = VA.FORMA_PAGAMENTO) "
    "left join CONTAS CT on (CT.CODIGO = VA.CONTA) left join PESSOAS PI on (PI.CODIGO = CT.CODIGO_INSTITUICAO) "
    "left join PESSOAS PTI on (PTI.CODIGO = CT.CODIGO_TITULAR) where VA.NUMERO = :NUMERO "
    "union all "
    "select 1, P.PARCELA, P.FORMA_PAGAMENTO, FP.DESCRICAO, P.VALOR - coalesce(P.PROMOCIONAL, 0), 0, "
    "iif(CV.TIPO = 1, CV.BANDEIRA, ''), iif(CV.TIPO = 1, PE.CPF_CNPJ, ''), "
    "P.NUMERO_AUTORIZACAO, cast('' as varchar(40)), FP.TIPO_NFCE, FP.TIPO, cast(null as varchar(20)), "
    "coalesce(FP.TEF, 0) "
    "from PCVENDA P inner join FORMA_PAGAMENTO FP on (FP.CODIGO = P.FORMA_PAGAMENTO) "
    "left join CONVENIO CV on (CV.CODIGO = P.PESSOA) left join PESSOAS PE on (PE.CODIGO = P.PESSOA) "
    "where P.NUMERO = :NUMERO order by 1, 2";

// The inner join makes a sale without a carrier return no row, which is how gravarCabecalhoNFCe
// tells the two cases apart. Address and city are outer joins, so a carrier with no address still
// counts. The coalesce calls keep a null street or number from turning the whole concatenated
// ENDERECO null.
const char* const SQLTransportadorVenda =
    "select PE.NOME_RAZAOSOCIAL NOME, PE.CPF_CNPJ, PE.RG_IE IE, trim(coalesce(EN.LOGRADOURO, '') || ' ' || "
    "coalesce(EN.NUMERO, '')) ENDERECO, EN.BAIRRO, CI.CIDADE, CI.UF "
    "from VENDAS V inner join PESSOAS PE on (PE.CODIGO = V.TRANSPORTADOR) "
    "left join ENDERECOS EN on (EN.ID = PE.ENDERECO) left join CIDADES CI on (CI.CODIGO = EN.CIDADE) "
    "where V.NUMERO = :NUMERO";

std::string Texto(db::TDataSet& d, const char* c) { return d.FieldByName(c)->AsString(); }
Currency Moeda(db::TDataSet& d, const char* c) { return d.FieldByName(c)->AsCurrency(); }
// Null reads as zero, which is what an item gets for its rates when its product has no taxation
// row for the state. Texto and Moeda make no such test and leave null to the field's own
// conversion.
double Real(db::TDataSet& d, const char* c) { return d.FieldByName(c)->IsNull() ? 0 : d.FieldByName(c)->AsFloat(); }

// Takes from the row just what the tax calculations need; the descriptive columns are read
// straight from the dataset when the rows are written. Totals and item rows both pass through
// here, so a change in how a column is read affects them alike.
TItemVendaNFCe LerItem(db::TDataSet& q) {
    TItemVendaNFCe i;
    i.PRODUTO = Texto(q, "PRODUTO");
    i.TIPO = q.FieldByName("TIPO")->IsNull() ? 0 : q.FieldByName("TIPO")->AsInteger();
    i.COMBUSTIVEL = q.FieldByName("COMBUSTIVEL")->AsInteger() != 0;
    i.QUANTIDADE = Real(q, "QUANTIDADE");
    // A null factor must become 1, the neutral value for a multiplication; Real would give 0 and
    // wipe out the taxable quantity.
    i.FATOR_CONVERSAO = q.FieldByName("FATOR_CONVERSAO")->IsNull() ? 1 : Real(q, "FATOR_CONVERSAO");
    i.VALOR_TOTAL = Moeda(q, "VALOR_TOTAL");
    i.VALOR_DESCONTO = Moeda(q, "VALOR_DESCONTO");
    i.CSOSN = Texto(q, "CSOSN");
    i.ICMS_CST = Texto(q, "ICMS_CST");
    // Trimmed because the split between goods and services compares this text with "2" exactly,
    // and a padded value would send a service to the goods table.
    i.INCIDENCIA = rtl::Trim(Texto(q, "INCIDENCIA"));
    i.ICMS_REDUCAO_BC = Real(q, "ICMS_REDUCAO_BC");
    i.ALIQUOTA = Real(q, "ALIQUOTA");
    i.FCP = Real(q, "FCP");
    i.ALIQUOTA_ADREM = Real(q, "ALIQUOTA_ADREM");
    i.ALIQUOTA_ADREM_RET = Real(q, "ALIQUOTA_ADREM_RET");
    i.ICMS_DIFERIMENTO = Real(q, "ICMS_DIFERIMENTO");
    i.PIS_CST = Texto(q, "PIS_CST");
    i.COFINS_CST = Texto(q, "COFINS_CST");
    return i;
}

// The barcode when it is a valid GTIN with an assigned prefix, else null.
void GTIN(db::TParam* p, const std::string& codigo) {
    const std::string c = rtl::Trim(codigo);
    if (!c.empty() && ValidarGTIN(c) && ValidarPrefixoGTIN(c)) p->SetAsString(c);
    else p->Clear();
}

// An empty text as null.
void TextoOuNulo(db::TParam* p, const std::string& v) {
    // Only the test is trimmed: a text of blanks becomes null, while one with content is stored as
    // it came, outer blanks included.
    if (rtl::Trim(v).empty()) p->Clear();
    else p->SetAsString(v);
}

// The errors that come from two stations writing at the same moment and that a new transaction may
// not meet again. GerarNotaFiscal retries on these alone; an error code added here would be tried
// up to five times before the operator sees it.
bool ConflitoDeGravacao(const db::EIBError& e) {
    return e.HasCode(db::isc::deadlock) || e.HasCode(db::isc::update_conflict) ||
           e.HasCode(db::isc::lock_conflict) || e.HasCode(db::isc::unique_key_violation);
}

// Builds the configuration key that holds a cash number's next note number. Cash "0" uses the bare
// name and the others add a suffix, so "3" gives notafiscal.proximo_numero_65_3. Creating,
// locking, reading and advancing the number all go through this function, since a key spelt
// differently in one of them would break the sequence.
std::string ChaveProximoNumero(const std::string& caixa) {
    std::string chave = "notafiscal.proximo_numero_65";
    if (caixa != "0") chave += "_" + caixa;
    return chave;
}

}  // namespace

// Reads the sale's items in a transaction of its own, finished before the note's transaction
// starts, so that no lock on the number is held while the totals are computed. An unknown sale, or
// one without items, gives an empty vector, not an error.
std::vector<TItemVendaNFCe> TDMNFCe::ItensVenda(int Numero) {
    db::TIBQuery q(FBanco);
    q.OwnTransaction(std::make_unique<db::TIBTransaction>(FBanco));
    db::TTransactionGuard leitura(*q.Transaction());
    q.SQL().SetText(SQLItemVenda);
    q.ParamByName("UF")->SetAsString(FParametros->GetUF());
    q.ParamByName("NUMERO")->SetAsInteger(Numero);
    q.Open();
    std::vector<TItemVendaNFCe> r;
    for (q.First(); !q.Eof(); q.Next()) r.push_back(LerItem(q));
    q.Close();
    // The rows are already copied into the vector, so the read transaction can end here; on an
    // exception before this point the guard ends it instead.
    leitura.Commit();
    return r;
}

// Locks and reads the number inside the caller's transaction but does not advance it: concluirNFCe
// writes the following one before the same commit. A note that is rolled back therefore leaves the
// number as it was, for the next attempt to take. The lock lasts until that transaction ends, so
// other notes of the same cash number queue behind it.
int TDMNFCe::ProximoNumeroNFCe(const std::string& NumCaixa, db::TIBTransaction& tr) {
    db::TIBSQL q(FBanco, &tr);
    // The key row is locked first (a second station with the same cash
    // number waits here, or retries), so each note takes its own number.
    q.SQL().SetText("update CONFIGURACAO set VALOR = VALOR where NOME = :CHAVE_CONFIGURACAO");
    q.ParamByName("CHAVE_CONFIGURACAO")->SetAsString(ChaveProximoNumero(NumCaixa));
    q.ExecQuery();
    q.Close();
    q.SQL().SetText("select VALOR from CONFIGURACAO where NOME = :CHAVE_CONFIGURACAO");
    q.ParamByName("CHAVE_CONFIGURACAO")->SetAsString(ChaveProximoNumero(NumCaixa));
    q.ExecQuery();
    // A row not found, or a value that is not a whole number, starts the sequence at 1.
    const int n = q.Eof() ? 1 : rtl::StrToIntDef(rtl::Trim(q.Fields(0)->AsString()), 1);
    q.Close();
    return n;
}

// The PIS and COFINS of an item, goods and services alike.
void TDMNFCe::parametrosPISCOFINS(db::TIBSQL& q, const TItemVendaNFCe& i) {
    // The caller must already have given q a statement that holds these eight parameter names. The
    // inserts into ITENS_NOTAFISCAL and SERVICOS_NOTAFISCAL both use them, so renaming one means
    // changing both statements.
    q.ParamByName("PIS_CST")->SetAsString(i.PIS_CST);
    q.ParamByName("PIS_BASECALC")->SetAsCurrency(BaseCalculoPISItem(i));
    q.ParamByName("PIS")->SetAsFloat(AliquotaPISItem(i));
    q.ParamByName("VALOR_PIS")->SetAsCurrency(ValorPISItem(i));
    q.ParamByName("COFINS_CST")->SetAsString(i.COFINS_CST);
    q.ParamByName("COFINS_BASECALC")->SetAsCurrency(BaseCalculoCOFINSItem(i));
    q.ParamByName("COFINS")->SetAsFloat(AliquotaCOFINSItem(i));
    q.ParamByName("VALOR_COFINS")->SetAsCurrency(ValorCOFINSItem(i));
}

// What the steps of one note's writing share: the sale, its values read
// before the transaction, and the note's transaction, id, number and moment.
struct TDMNFCe::TGravacaoNFCe {
    // GerarNotaFiscal fills the fields from here down to q by position, in a braced list. Their
    // order is part of the contract: a new field belongs after q with a default value, or in the
    // same place in that list.
    int Numero;
    std::string caixa, uf;
    // Held by reference, like tr and q below, so the struct must not outlive the attempt that
    // builds it. The client it refers to may be the local empty one in GerarNotaFiscal.
    const TDadosClienteCupom& cli;
    TTotaisNFCe tot;
    int origemTributos;
    std::string infCompl;
    bool contingenciaChave;
    // The steps share one transaction, so they stand or fall together, and one statement object,
    // whose text each step replaces. Parameters have to be set and the statement executed before
    // the next SetText.
    db::TIBTransaction& tr;
    db::TIBSQL& q;
    int id = 0, numero = 0;
    // A date and time in one floating value: the whole part is the day and the fraction the time
    // of day.
    rtl::TDateTime agora = 0;
    int64_t marca = 0;   // of its audit row (MarcaDeGravacao)
};

// Writes the note of one sale and returns its ID, or 0 once the operator has been shown the error.
// Settings and totals are read once and serve every attempt; each attempt then takes its own ID,
// transaction, number and moment, and runs the header, items, payments and closing steps in that
// order. A caller must handle both outcomes, 0 and an exception, because what fails outside the
// inner try is not turned into 0.
int TDMNFCe::GerarNotaFiscal(int Numero) {
    // 1-2. The cash number, the sources and the note's ID (failures here
    // reach the caller).
    const std::string caixa = std::to_string(Configuracoes().DocFiscal_NumCaixa);
    const std::string uf = FParametros->GetUF();
    const std::vector<TItemVendaNFCe> itens = ItensVenda(Numero);
    // The totals come from this early read and go into the header, while gravarItensNFCe reads the
    // sale again inside the note's transaction. The two agree as long as the sale does not change
    // in between.
    const TTotaisNFCe tot = Totais(itens);
    // Declared here and not inside the conditional below because cli may refer to it until the
    // last attempt ends.
    TDadosClienteCupom semCliente;
    const TDadosClienteCupom& cli = ClienteCupom ? *ClienteCupom : semCliente;
    const int origemTributos = static_cast<int>(FParametros->GetOrigemTributos());
    std::string infCompl;
    LerConfiguracao("nfce.informacoes_complementares", "", true, infCompl, FBanco);
    // The configured half of the offline decision; the header joins it with
    // FForcarContingenciaOffLine, and either one is enough.
    const bool contingenciaChave = LerConfiguracaoBool("nfce.contingencia_offline", false, true, FBanco);

    // The key row exists before the note's transaction locks it.
    {
        // An update that finds no row locks nothing, so without this row two stations could both
        // read the default 1. It is committed in its own transaction because the note's
        // transaction sees only what was committed before it began. On later notes the "not
        // exists" test makes the insert do nothing.
        db::TIBSQL q(FBanco, nullptr);
        q.OwnTransaction(std::make_unique<db::TIBTransaction>(FBanco));
        try {
            db::TTransactionGuard guarda(*q.Transaction());
            q.SQL().SetText(
                "insert into CONFIGURACAO (NOME, VALOR, VALOR_PADRAO) select :CHAVE, '1', 0 from RDB$DATABASE "
                "where not exists (select 1 from CONFIGURACAO where NOME = :CHAVE)");
            q.ParamByName("CHAVE")->SetAsString(ChaveProximoNumero(caixa));
            q.ExecQuery();
            guarda.Commit();
        } catch (const db::EIBError& e) {
            // Another station made it meanwhile.
            if (!e.HasCode(db::isc::unique_key_violation) && !e.HasCode(db::isc::no_dup)) throw;
        }
    }

    // Up to five attempts. The ID comes from a generator, which no rollback returns, so a failed
    // attempt leaves a gap in the IDs; the note number is kept in a table row and leaves none.
    for (int tentativa = 1;; ++tentativa) {
        const int id = GenID("GEN_NOTASFISCAIS_ID", 1, FBanco);
        db::TIBTransaction tr(FBanco);
        // Concurrency is snapshot isolation: if another station commits a new value of the
        // number's row after this transaction began, the locking update fails with a conflict
        // instead of reading a stale number. With wait and lock_timeout=10, a row that is still
        // locked is waited for up to ten seconds before a lock error. Both failures lead to the
        // retry below.
        tr.Params().Add("concurrency");
        tr.Params().Add("wait");
        tr.Params().Add("lock_timeout=10");
        // transaction by hand: a start that fails reaches the caller as it is; the guard undoes a failed note
        tr.StartTransaction();
        db::TIBSQL q(FBanco, &tr);
        // These two live outside the try because the handler needs them. While enviada is false, a
        // failure means that the note was not kept; once it is true, a lost connection leaves the
        // outcome unknown, and marca is what identifies the note on the server.
        bool enviada = false;
        int64_t marca = 0;
        try {
            // The guard lives inside the try, so it is destroyed before a handler's body runs. The
            // failed note is thus undone, and its lock on the number released, before the pause of
            // a retry or while an error dialog waits for the operator.
            db::TTransactionGuard guarda(tr);
            // The first write of the transaction: a clash with another station shows here, before
            // the rest of the note is written.
            const int numero = ProximoNumeroNFCe(caixa, tr);
            // One reading of the clock for the date and the time: a note
            // keeps the instant on its state's clock, as its document and key
            // carry it, whatever zone the station or the database server's
            // machine runs in.
            const rtl::TDateTime agora = AgoraNoFuso(uf, TTimeZoneConf());

            TGravacaoNFCe g{Numero, caixa, uf, cli, tot, origemTributos, infCompl, contingenciaChave, tr, q};
            g.id = id;
            g.numero = numero;
            g.agora = agora;
            // One mark goes to two places: the audit row written by concluirNFCe and the local
            // variable used to look for that row after a lost connection. Two separate calls could
            // give different marks, and a note that was kept would not be recognised.
            g.marca = marca = MarcaDeGravacao();
            gravarCabecalhoNFCe(g);
            gravarItensNFCe(g);
            gravarPagamentosNFCe(g);
            concluirNFCe(g);
            // An optional hook, run when all rows are written but nothing is committed. An
            // exception thrown from it undoes the whole note, and the row lock on the number is
            // still held while it runs.
            if (AntesDeGravarNota) AntesDeGravarNota();
            // 11.
            enviada = true;
            guarda.Commit();
            return id;
        } catch (const db::EIBError& e) {
            // The commit was sent and the connection broke before its
            // answer: the server may have kept the note and taken its number.
            if (enviada && e.IsConnectionLost()) return NotaGuardadaAposQueda(Numero, id, marca, e);
            // Another station took the same cash number's key meanwhile: a
            // fresh transaction reads the number it left.
            if (ConflitoDeGravacao(e) && tentativa < 5) {
                // The pause grows with the attempt, 50, 100, 150 and then 200 ms, to let the other
                // station finish. A conflict on the fifth attempt falls through to the error
                // message.
                std::this_thread::sleep_for(std::chrono::milliseconds(50 * tentativa));
                continue;
            }
            Log(DobrarQuebras(e.Message()));
            ui::MessageDlg(e.Message(), ui::mtError, ui::mbOK);
            return 0;
        } catch (const std::exception& e) {
            // Failures that do not come from the database, such as one in a calculation, are not
            // retried, since the same data would fail again.
            Log(DobrarQuebras(e.what()));
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            return 0;
        }
    }
}

// 3-5. The header, the key's numeric code and the carrier row.
void TDMNFCe::gravarCabecalhoNFCe(TGravacaoNFCe& g) {
    db::TIBSQL& q = g.q;
    // The name is looked up in whatever statement q holds at the moment of the call, so this one
    // helper serves the three inserts of this method.
    auto P = [&](const char* n) { return q.ParamByName(n); };
    // 3-4. The header.
    q.SQL().SetText(
        "insert into NOTASFISCAIS (ID_NOTAFISCAL, NUMERO, DATAEMISSAO, HORAEMISSAO, MODELO, SERIE, TIPO, "
        "NATUREZA_OPERACAO, CRT, CODIGO_DESTINATARIO, NOME_DESTINATARIO, CPFCNPJ_DESTINATARIO, "
        "TIPO_IE_DESTINATARIO, DOC_ESTRANGEIRO_DESTINATARIO, LOGRADOURO_DESTINATARIO, NUMERO_DESTINATARIO, "
        "COMPLEMENTO_DESTINATARIO, BAIRRO_DESTINATARIO, CEP_DESTINATARIO, MUNICIPIO_DESTINATARIO, "
        "UF_DESTINATARIO, TELEFONE_DESTINATARIO, EMAIL_DESTINATARIO, BASECALC_ICMS, VALOR_ICMS, "
        "VALOR_ICMS_DESON, BASECALC_ICMS_SUBST, VALOR_ICMS_SUBST, BASECALC_QTD_ICMS_MONO, VALOR_ICMS_MONO, "
        "BASECALC_QTD_ICMS_MONO_RETEN, VALOR_ICMS_MONO_RETEN, BASECALC_QTD_ICMS_MONO_RET, "
        "VALOR_ICMS_MONO_RET, VALOR_TOTAL_PRODUTOS, VALOR_FRETE, VALOR_SEGURO, DESPESAS_ACESSORIAS, "
        "VALOR_TOTAL_SERVICOS, VALOR_TOTAL_IPI, VALOR_TOTAL_IPI_DEVOLUCAO, VALOR_TOTAL_ISSQN, "
        "VALOR_TOTAL_PIS, VALOR_TOTAL_COFINS, VALOR_TOTAL_II, VALOR_DESCONTO, VALOR_TOTAL_NOTA, "
        "VALOR_TOTAL_CREDITO_SN, VALOR_FCP, VALOR_FCP_ST, FRETE_POR_CONTA, DADOS_ADICIONAIS, "
        "DESTINACAO_MERCADORIAS, SITUACAO, DESTINO_OPERACAO, TIPO_PAGAMENTO, NFE_FINALIDADE, "
        "NFE_TIPO_EMISSAO, NFE_PRESENCA) values (:ID_NOTAFISCAL, :NUMERO, :DATAEMISSAO, :HORAEMISSAO, '65', "
        ":SERIE, 'S', 'VENDA', :CRT, null, :NOME, :CPFCNPJ, '9', '', :LOGRADOURO, :NUMERO_DEST, :COMPLEMENTO, "
        ":BAIRRO, :CEP, :MUNICIPIO, :UF_DEST, '', '', :BASECALC_ICMS, :VALOR_ICMS, 0, 0, 0, "
        ":BASECALC_QTD_ICMS_MONO, :VALOR_ICMS_MONO, 0, 0, :BASECALC_QTD_ICMS_MONO_RET, :VALOR_ICMS_MONO_RET, "
        ":VALOR_TOTAL_PRODUTOS, 0, 0, 0, :VALOR_TOTAL_SERVICOS, 0, 0, :VALOR_TOTAL_ISSQN, :VALOR_TOTAL_PIS, "
        ":VALOR_TOTAL_COFINS, 0, :VALOR_DESCONTO, :VALOR_TOTAL_NOTA, 0, :VALOR_FCP, 0, :FRETE_POR_CONTA, "
        ":DADOS_ADICIONAIS, 0, 4, 1, '0', '1', :NFE_TIPO_EMISSAO, :NFE_PRESENCA)");
    P("ID_NOTAFISCAL")->SetAsInteger(g.id);
    P("NUMERO")->SetAsInteger(g.numero);
    // Splits the single clock reading: 45000.75 gives day 45000 here and 0.75, which is 18:00, for
    // the time below.
    P("DATAEMISSAO")->SetAsDate(std::floor(g.agora));
    P("HORAEMISSAO")->SetAsTime(g.agora - std::floor(g.agora));
    // The cash number is also the series. As each cash number has its own counter, two terminals
    // may both issue number 10 without clashing, because their series differ.
    P("SERIE")->SetAsString(g.caixa);
    P("CRT")->SetAsInteger(FItens.CRT);
    // The tax number decides whether the recipient is identified. Without it the name and address
    // are written as null too, even if they were typed in.
    const bool identificado = !rtl::Trim(g.cli.CPFCNPJ).empty();
    auto dest = [&](const char* n, const std::string& v) {
        if (identificado) P(n)->SetAsString(v);
        else P(n)->Clear();
    };
    dest("NOME", g.cli.Nome);
    // Only the digits are kept, so dots, dashes and slashes typed by the operator do not reach the
    // note.
    dest("CPFCNPJ", ManterCaracteres(g.cli.CPFCNPJ, "0123456789"));
    dest("LOGRADOURO", g.cli.Logradouro);
    dest("NUMERO_DEST", g.cli.Numero);
    dest("COMPLEMENTO", g.cli.Complemento);
    dest("BAIRRO", g.cli.Bairro);
    dest("CEP", g.cli.CEP);
    dest("MUNICIPIO", g.cli.Cidade);
    dest("UF_DEST", g.cli.UF);
    P("BASECALC_ICMS")->SetAsCurrency(g.tot.BaseCalculoICMS);
    P("VALOR_ICMS")->SetAsCurrency(g.tot.ICMS);
    // Monophasic quantities are kept to four decimals, 1.23456 becoming 1.2346; the money totals
    // around them are Currency values.
    P("BASECALC_QTD_ICMS_MONO")->SetAsFloat(rtl::RoundTo(g.tot.BaseQtdICMSMono, -4));
    P("VALOR_ICMS_MONO")->SetAsCurrency(g.tot.ICMSMono);
    P("BASECALC_QTD_ICMS_MONO_RET")->SetAsFloat(rtl::RoundTo(g.tot.BaseQtdICMSMonoRet, -4));
    P("VALOR_ICMS_MONO_RET")->SetAsCurrency(g.tot.ICMSMonoRet);
    P("VALOR_TOTAL_PRODUTOS")->SetAsCurrency(g.tot.Produtos);
    P("VALOR_TOTAL_SERVICOS")->SetAsCurrency(g.tot.Servicos);
    P("VALOR_TOTAL_ISSQN")->SetAsCurrency(g.tot.ISSQN);
    P("VALOR_TOTAL_PIS")->SetAsCurrency(g.tot.PIS);
    P("VALOR_TOTAL_COFINS")->SetAsCurrency(g.tot.COFINS);
    P("VALOR_DESCONTO")->SetAsCurrency(g.tot.Desconto);
    // Products plus services less the discount: 100.00 + 50.00 - 10.00 gives 140.00. Freight,
    // insurance, other expenses and IPI take no part, and the statement above writes them as zero.
    P("VALOR_TOTAL_NOTA")->SetAsCurrency(g.tot.Produtos + g.tot.Servicos - g.tot.Desconto);
    P("VALOR_FCP")->SetAsCurrency(g.tot.FCP);

    // The carrier (one row, empty without one).
    db::TIBQuery transp(FBanco, &g.tr);
    // A query of its own is needed because q already holds the half-filled header insert, and a
    // new text there would drop the parameters set so far.
    transp.SQL().SetText(SQLTransportadorVenda);
    transp.ParamByName("NUMERO")->SetAsInteger(g.Numero);
    transp.Open();
    // The answer is kept in a variable because it is needed again for the carrier row. The cursor
    // stays on its first row until the end of the method, where campoT still reads from it.
    const bool temTransportador = !transp.Eof();
    P("FRETE_POR_CONTA")->SetAsInteger(temTransportador ? 1 : 9);
    // The sale number is padded to seven digits, 123 giving 0000123. The operator follows on the
    // same line when enabled, and the configured text starts on a new line.
    std::string dados = rtl::Format("Nº Pedido: %7.7d", {g.Numero});
    if (FImprimirVendedorDANFE)
        dados += " " + rtl::Format("Operador: %5.5d-%s", {Usuario.Codigo, TruncarNaPalavra(Usuario.Nome, 20)});
    if (!g.infCompl.empty()) dados += "\r\n" + g.infCompl;
    P("DADOS_ADICIONAIS")->SetAsString(dados);
    P("NFE_TIPO_EMISSAO")->SetAsString(FForcarContingenciaOffLine || g.contingenciaChave ? "9" : "1");
    // The same condition as in the line above, kept for the access key. The emission type is one
    // of the key's digits, so it has to match the value stored in the header.
    const bool offline = FForcarContingenciaOffLine || g.contingenciaChave;
    P("NFE_PRESENCA")->SetAsString(g.cli.AEntregar ? "4" : "1");
    q.ExecQuery();

    // The numeric code of the access key, kept with the note (every
    // later build of it gives the same key).
    const int codigoNF = GerarCodigoAleatorio(g.numero);
    // Built from the values just stored in the header: the same moment, series, number and
    // emission type. It is needed here only for its check digit, as the key itself is not stored
    // by this method.
    const std::string chaveNF =
        MontarChaveAcesso(UFParaCodigoUF(g.uf), g.agora, FParametros->GetCNPJCPF(), rtl::StrToIntDef(g.caixa, 0),
                          g.numero, offline ? 9 : 1, codigoNF, 65);
    // A row already present for this series and number is replaced, so code and check digit belong
    // to the note now being written and a leftover does not stop it.
    q.SQL().SetText(
        "update or insert into NFE_CODIGO (MODELO, SERIE, NUMERO, CODIGO, DV) values ('65', :SERIE, :NUMERO, "
        ":CODIGO, :DV) matching (MODELO, SERIE, NUMERO)");
    P("SERIE")->SetAsString(g.caixa);
    P("NUMERO")->SetAsInteger(g.numero);
    P("CODIGO")->SetAsInteger(codigoNF);
    // An access key has 44 digits and the last one, at index 43 counted from zero, is its check
    // digit.
    P("DV")->SetAsString(chaveNF.substr(43, 1));
    q.ExecQuery();

    // 5. The carrier row.
    q.SQL().SetText(
        "insert into NF_TRANSPORTADOR (ID_NOTAFISCAL, ITEM, NOME, CPF_CNPJ, IE, ENDERECO, BAIRRO, CIDADE, "
        "UF) values (:ID_NOTAFISCAL, 1, :NOME, :CPF_CNPJ, :IE, :ENDERECO, :BAIRRO, :CIDADE, :UF)");
    P("ID_NOTAFISCAL")->SetAsInteger(g.id);
    // Without a carrier the query has no current row to read, so the fields are given as empty
    // text and the insert runs the same way in both cases.
    auto campoT = [&](const char* c) { return temTransportador ? Texto(transp, c) : std::string(); };
    P("NOME")->SetAsString(campoT("NOME"));
    P("CPF_CNPJ")->SetAsString(ManterCaracteres(campoT("CPF_CNPJ"), "0123456789"));
    P("IE")->SetAsString(campoT("IE"));
    P("ENDERECO")->SetAsString(campoT("ENDERECO"));
    P("BAIRRO")->SetAsString(campoT("BAIRRO"));
    P("CIDADE")->SetAsString(campoT("CIDADE"));
    P("UF")->SetAsString(campoT("UF"));
    q.ExecQuery();
    transp.Close();
}

// Goes through the sale twice with one cursor: first goods into ITENS_NOTAFISCAL, then services,
// those with INCIDENCIA "2", into SERVICOS_NOTAFISCAL. Each table numbers its rows from 1, and the
// sale's own item number only sets the order. Goods A, service B and goods C become items 1 and 2
// for A and C, and service 1 for B.
void TDMNFCe::gravarItensNFCe(TGravacaoNFCe& g) {
    db::TIBSQL& q = g.q;
    auto P = [&](const char* n) { return q.ParamByName(n); };
    // 6. Items.
    db::TIBQuery fonte(FBanco, &g.tr);
    fonte.SQL().SetText(SQLItemVenda);
    fonte.ParamByName("UF")->SetAsString(g.uf);
    fonte.ParamByName("NUMERO")->SetAsInteger(g.Numero);
    fonte.Open();
    // Gives the approximate tax load of the current row as a percentage. Source 1 takes the figure
    // kept on the product, source 2 looks it up in the IBPT table, and another source gives 0, as
    // does a code the table does not have.
    auto carga = [&](db::TDataSet& f, bool servico) -> double {
        if (g.origemTributos == 1) return Real(f, "CARGA_TRIBUTARIA");
        if (g.origemTributos != 2) return 0;
        const TIBPTaxRegistro* r = nullptr;
        const std::string ex = rtl::Trim(Texto(f, "EX_IPI"));
        // A service is looked up by its NBS code when it has one, otherwise by its LST code padded
        // to four digits, so 702 is searched as 0702. A product of TIPO 9 follows this path even
        // when it is written among the goods.
        if (servico || f.FieldByName("TIPO")->AsInteger() == 9) {
            const std::string nbs = rtl::Trim(Texto(f, "NBS"));
            r = !nbs.empty() ? DMIbpt().Procurar(nbs, ex, tabNBS, false, true)
                             : DMIbpt().Procurar(rtl::Format("%4.4d", {rtl::StrToIntDef(rtl::Trim(Texto(f, "LST")), 0)}),
                                                 ex, tabServicos, false, true);
        } else {
            r = DMIbpt().Procurar(Texto(f, "NCM"), ex, tabNCM, false, true);
        }
        if (!r) return 0;
        const std::string cst = rtl::Trim(Texto(f, "ICMS_CST"));
        // The first digit of the CST tells the origin of the goods: 0, 3, 4 and 5 take the
        // national federal rate and the others the imported one. An empty CST counts as imported,
        // and is tested first so that cst[0] is not read from an empty text. The state and
        // municipal rates are then added: 13.45 + 18.00 + 0.00 gives 31.45.
        const bool nacional = servico || (!cst.empty() && std::string("0345").find(cst[0]) != std::string::npos);
        return (nacional ? r->FederalNacional : r->FederalImportado) + r->Estadual + r->Municipal;
    };
    int item = 0;
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        const TItemVendaNFCe i = LerItem(fonte);
        // Skipped before the counter moves, so services leave no gaps in the numbering of the
        // goods.
        if (i.INCIDENCIA == "2") continue;
        ++item;
        const std::string cstICMS = CSTICMSItem(i);
        const std::string csosn = CSOSNItem(i), padrao = CSOSNPadrao(i);
        if (csosn != padrao) {
            FForcarContingenciaOffLine = true;
            FMotivoContingenciaOffline = rtl::Format("CSOSN %s incompatível", {csosn});
        }
        q.SQL().SetText(
            "insert into ITENS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, GTIN, NUMERO_SERIE, CFOP, "
            "CLASS_FISCAL, EX_IPI, QUANTIDADE, UNIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, "
            "VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESAS, ICMS_CST, ICMS_MODALIDADE_BC, ICMS_REDUCAO_BC, "
            "ICMS_BASECALC, ICMS, VALOR_ICMS, ICMS_BASECALC_FCP, ICMS_FCP, VALOR_ICMS_FCP, CEST, "
            "ICMS_MODALIDADE_BC_ST, ICMS_REDUCAO_BC_ST, ICMS_MARGEM_ST, ICMS_BASECALC_ST, ICMS_ST, "
            "VALOR_ICMS_ST, ICMS_BASECALC_FCP_ST, ICMS_FCP_ST, VALOR_ICMS_FCP_ST, IPI_CST, IPI_BASECALC, IPI, "
            "VALOR_IPI, PERC_DEVOLUCAO, VALOR_IPI_DEVOLUCAO, PIS_CST, PIS_BASECALC, PIS, VALOR_PIS, "
            "COFINS_CST, COFINS_BASECALC, COFINS, VALOR_COFINS, FUNRURAL_BASECALC, FUNRURAL, VALOR_FUNRURAL, "
            "CSOSN, CREDITO_SN, VALOR_CREDITO_SN, INFORMACOES_ADICIONAIS, CARGA_TRIBUTARIA, "
            "COD_BENEFICIO_FISCAL, SOMAR_TOTAL) values (:ID_NOTAFISCAL, :ITEM, :COD_ITEM, :DESCRICAO, :GTIN, "
            ":NUMERO_SERIE, :CFOP, :CLASS_FISCAL, :EX_IPI, :QUANTIDADE, :UNIDADE, :VALOR_UNITARIO, "
            ":VALOR_TOTAL, :VALOR_DESCONTO, 0, 0, 0, :ICMS_CST, :ICMS_MODALIDADE_BC, :ICMS_REDUCAO_BC, "
            ":ICMS_BASECALC, :ICMS, :VALOR_ICMS, :ICMS_BASECALC_FCP, :ICMS_FCP, :VALOR_ICMS_FCP, :CEST, "
            ":ICMS_MODALIDADE_BC_ST, 0, 0, 0, 0, 0, 0, null, 0, '', 0, 0, 0, 0, 0, :PIS_CST, :PIS_BASECALC, "
            ":PIS, :VALOR_PIS, :COFINS_CST, :COFINS_BASECALC, :COFINS, :VALOR_COFINS, 0, 0, 0, :CSOSN, 0, 0, "
            ":INFORMACOES_ADICIONAIS, :CARGA_TRIBUTARIA, :COD_BENEFICIO_FISCAL, 1)");
        P("ID_NOTAFISCAL")->SetAsInteger(g.id);
        P("ITEM")->SetAsInteger(item);
        P("COD_ITEM")->SetAsString(i.PRODUTO);
        P("DESCRICAO")->SetAsString(Texto(fonte, "DESCRICAO"));
        GTIN(P("GTIN"), Texto(fonte, "CODIGO_BARRAS"));
        TextoOuNulo(P("NUMERO_SERIE"), Texto(fonte, "NUMERO_SERIE"));
        P("CFOP")->SetAsInteger(CFOPItem(i, cstICMS));
        P("CLASS_FISCAL")->SetAsString(Texto(fonte, "NCM"));
        P("EX_IPI")->SetAsString(Texto(fonte, "EX_IPI"));
        P("QUANTIDADE")->SetAsFloat(i.QUANTIDADE);
        P("UNIDADE")->SetAsString(Texto(fonte, "UNIDADE"));
        // The item's own price (a scale label's shelf price) is declared
        // wherever its quantity times it comes within the authority's cent
        // of the item's total; only past that is it the total over the
        // quantity.
        const double unitario = Real(fonte, "VALOR_UNITARIO");
        // The small 1e-9 lets a difference of exactly one cent pass despite binary rounding. A
        // weight of 0.455 at 29.90 gives 13.6045 against a total of 13.60 and keeps its price; 3
        // units at 3.30 give 9.90 against 10.00, and with recalculation enabled the price becomes
        // 3.3333. The quantity test in the next condition prevents a division by zero.
        const bool cabe = std::fabs(i.QUANTIDADE * unitario - i.VALOR_TOTAL.ToDouble()) <= 0.01 + 1e-9;
        if (FRecalcularValorUnitarioNFe && i.QUANTIDADE != 0 && !cabe)
            P("VALOR_UNITARIO")->SetAsFloat(i.VALOR_TOTAL.ToDouble() / i.QUANTIDADE);
        else
            P("VALOR_UNITARIO")->SetAsFloat(unitario);
        P("VALOR_TOTAL")->SetAsCurrency(i.VALOR_TOTAL);
        P("VALOR_DESCONTO")->SetAsCurrency(i.VALOR_DESCONTO);
        P("ICMS_CST")->SetAsString(cstICMS);
        P("ICMS_MODALIDADE_BC")->SetAsInteger(fonte.FieldByName("ICMS_MODALIDADE_BC")->AsInteger());
        P("ICMS_REDUCAO_BC")->SetAsFloat(i.ICMS_REDUCAO_BC);
        P("ICMS_BASECALC")->SetAsCurrency(BaseCalculoICMSItem(i));
        P("ICMS")->SetAsFloat(i.ALIQUOTA);
        P("VALOR_ICMS")->SetAsCurrency(ValorICMSItem(i));
        if (i.FCP > 0) {
            P("ICMS_BASECALC_FCP")->SetAsCurrency(BaseCalculoICMSItem(i));
            P("ICMS_FCP")->SetAsFloat(i.FCP);
            P("VALOR_ICMS_FCP")->SetAsCurrency(ValorFCPItem(i));
        } else {
            // Without FCP the base and value are stored as zero but the rate as null, so a reader
            // of these rows has to expect null in ICMS_FCP.
            P("ICMS_BASECALC_FCP")->SetAsCurrency(Currency());
            P("ICMS_FCP")->Clear();
            P("VALOR_ICMS_FCP")->SetAsCurrency(Currency());
        }
        P("CEST")->SetAsString(Texto(fonte, "CEST"));
        P("ICMS_MODALIDADE_BC_ST")->SetAsInteger(fonte.FieldByName("ICMS_MODALIDADE_BC_ST")->AsInteger());
        parametrosPISCOFINS(q, i);
        P("CSOSN")->SetAsString(csosn);
        P("INFORMACOES_ADICIONAIS")->SetAsString(Texto(fonte, "INFORMACOES_ADICIONAIS"));
        // The false flag means that the federal rate is chosen by the CST, even for a product of
        // TIPO 9 whose load is looked up by a service code.
        P("CARGA_TRIBUTARIA")->SetAsFloat(carga(fonte, false));
        P("COD_BENEFICIO_FISCAL")->SetAsString(Texto(fonte, "COD_AJUSTE"));
        q.ExecQuery();

        const std::string utrib = Texto(fonte, "UNIDADE_TRIBUTAVEL");
        // The extra row is written only when the taxable unit really differs from the one sold;
        // letter case and outer blanks do not count, so "UN" and "un " are the same unit.
        if (!fonte.FieldByName("UNIDADE_TRIBUTAVEL")->IsNull() &&
            !rtl::SameText(rtl::Trim(utrib), rtl::Trim(Texto(fonte, "UNIDADE")))) {
            q.SQL().SetText(
                "insert into ITENSNF_TRIBUTAVEL (ID_NOTAFISCAL, ITEM, UNIDADE, GTIN, QUANTIDADE, VALOR_UNITARIO) "
                "values (:ID_NOTAFISCAL, :ITEM, :UNIDADE, :GTIN, :QUANTIDADE, :VALOR_UNITARIO)");
            P("ID_NOTAFISCAL")->SetAsInteger(g.id);
            P("ITEM")->SetAsInteger(item);
            P("UNIDADE")->SetAsString(utrib);
            GTIN(P("GTIN"), Texto(fonte, "GTIN_TRIBUTAVEL"));
            // Quantity and price are converted in opposite directions so that their product holds:
            // 2 boxes at 36.00 with factor 12 become 24 units at 3.00, both 72.00. The quantity is
            // rounded to four decimals, and a zero factor gives price 0 instead of a division by
            // zero.
            P("QUANTIDADE")->SetAsFloat(rtl::RoundTo(i.QUANTIDADE * i.FATOR_CONVERSAO, -4));
            P("VALOR_UNITARIO")->SetAsFloat(i.FATOR_CONVERSAO != 0 ? Real(fonte, "VALOR_UNITARIO") / i.FATOR_CONVERSAO : 0);
            q.ExecQuery();
        }
        // Drops the origin digit of a three-digit CST, "061" giving "61". A shorter code gives an
        // empty text, which matches none of the codes below, so no monophasic row is written.
        const std::string cst2 = cstICMS.size() >= 3 ? cstICMS.substr(1, 2) : std::string();
        if (cst2 == "02" || cst2 == "15" || cst2 == "53" || cst2 == "61") {
            // Only code 53 has a deferral, so only there are the operation's tax and the deferred
            // part shown apart and the difference charged: 100.00 with 30.00 deferred leaves
            // 70.00. For the other three codes those columns are zero and the operation's tax goes
            // whole into VALOR_ICMS_MONO.
            const bool c53 = cst2 == "53";
            q.SQL().SetText(
                "insert into ITENSNF_ICMS_MONOFASICO (ID_NOTAFISCAL, ITEM, ICMS_BASECALC_QTD_MONO, ICMS_ADREM, "
                "VALOR_ICMS_MONO_OP, ICMS_DIFERIMENTO, VALOR_ICMS_MONO_DIF, VALOR_ICMS_MONO, "
                "ICMS_BASECALC_QTD_MONO_RETEN, ICMS_ADREM_RETEN, VALOR_ICMS_MONO_RETEN, ICMS_RED_ALIQ_ADREM, "
                "ICMS_MOTIVO_RED_ALIQ_ADREM, ICMS_BASECALC_QTD_MONO_RET, ICMS_ADREM_RET, VALOR_ICMS_MONO_RET) "
                "values (:ID_NOTAFISCAL, :ITEM, :BASE, :ADREM, :OP, :DIF, :VDIF, :MONO, 0, 0, 0, 0, null, "
                ":BASE_RET, :ADREM_RET, :VALOR_RET)");
            P("ID_NOTAFISCAL")->SetAsInteger(g.id);
            P("ITEM")->SetAsInteger(item);
            P("BASE")->SetAsFloat(BaseQtdICMSMonoItem(i));
            P("ADREM")->SetAsFloat(i.ALIQUOTA_ADREM);
            P("OP")->SetAsCurrency(c53 ? ValorICMSMonoOpItem(i) : Currency());
            P("DIF")->SetAsFloat(c53 ? i.ICMS_DIFERIMENTO : 0);
            P("VDIF")->SetAsCurrency(c53 ? ValorICMSMonoDifItem(i) : Currency());
            P("MONO")->SetAsCurrency(c53 ? ValorICMSMonoOpItem(i) - ValorICMSMonoDifItem(i) : ValorICMSMonoOpItem(i));
            P("BASE_RET")->SetAsFloat(BaseQtdICMSMonoRetItem(i));
            P("ADREM_RET")->SetAsFloat(i.ALIQUOTA_ADREM_RET);
            P("VALOR_RET")->SetAsCurrency(ValorICMSMonoRetItem(i));
            q.ExecQuery();
        }
    }
    int servico = 0;
    // The same open cursor is rewound for the services, so both passes see one and the same
    // reading of the sale.
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        const TItemVendaNFCe i = LerItem(fonte);
        if (i.INCIDENCIA != "2") continue;
        ++servico;
        q.SQL().SetText(
            "insert into SERVICOS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, NCM, NBS, TIPO_SERVICO, "
            "CFOP, QUANTIDADE, UNIDADE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, ISSQN_TIPOTRIB, "
            "BASE_CALCULO, ISS, PIS_CST, PIS_BASECALC, PIS, VALOR_PIS, COFINS_CST, COFINS_BASECALC, COFINS, "
            "VALOR_COFINS, INSS, IR, CSLL, VALOR_FRETE, VALOR_SEGURO, VALOR_DESPESAS, CIDADE_OCORRENCIA, "
            "UF_OCORRENCIA, CARGA_TRIBUTARIA, SOMAR_TOTAL) values (:ID_NOTAFISCAL, :ITEM, :COD_ITEM, "
            ":DESCRICAO, :NCM, :NBS, :TIPO_SERVICO, :CFOP, :QUANTIDADE, :UNIDADE, :VALOR_UNITARIO, "
            ":VALOR_TOTAL, :VALOR_DESCONTO, 1, :BASE_CALCULO, :ISS, :PIS_CST, :PIS_BASECALC, :PIS, :VALOR_PIS, "
            ":COFINS_CST, :COFINS_BASECALC, :COFINS, :VALOR_COFINS, :INSS, :IR, :CSLL, 0, 0, 0, :CIDADE, :UF, "
            ":CARGA_TRIBUTARIA, 1)");
        P("ID_NOTAFISCAL")->SetAsInteger(g.id);
        P("ITEM")->SetAsInteger(servico);
        P("COD_ITEM")->SetAsString(i.PRODUTO);
        P("DESCRICAO")->SetAsString(Texto(fonte, "DESCRICAO"));
        P("NCM")->SetAsString(Texto(fonte, "NCM"));
        P("NBS")->SetAsString(Texto(fonte, "NBS"));
        // A null service code stays null, while a text that is not a number becomes 0.
        if (fonte.FieldByName("LST")->IsNull()) P("TIPO_SERVICO")->Clear();
        else P("TIPO_SERVICO")->SetAsInteger(rtl::StrToIntDef(rtl::Trim(Texto(fonte, "LST")), 0));
        P("CFOP")->SetAsString(std::to_string(FParametros->GetCFOPServicos()));
        P("QUANTIDADE")->SetAsFloat(i.QUANTIDADE);
        P("UNIDADE")->SetAsString(Texto(fonte, "UNIDADE"));
        P("VALOR_UNITARIO")->SetAsFloat(Real(fonte, "VALOR_UNITARIO"));
        P("VALOR_TOTAL")->SetAsCurrency(i.VALOR_TOTAL);
        P("VALOR_DESCONTO")->SetAsCurrency(i.VALOR_DESCONTO);
        P("BASE_CALCULO")->SetAsCurrency(BaseCalculoISSItem(i));
        // For a service the ALIQUOTA column holds the ISS rate; for goods the same column is the
        // ICMS rate. INCIDENCIA decides which reading applies.
        P("ISS")->SetAsFloat(i.ALIQUOTA);
        parametrosPISCOFINS(q, i);
        // INSS, IR and CSLL are the company's own rates, the same for every service on the note,
        // and are stored without a computed value.
        P("INSS")->SetAsFloat(FParametros->GetINSS());
        P("IR")->SetAsFloat(FParametros->GetIRPJ());
        P("CSLL")->SetAsFloat(FParametros->GetCSLL());
        P("CIDADE")->SetAsString(FParametros->GetCidade());
        P("UF")->SetAsString(g.uf);
        P("CARGA_TRIBUTARIA")->SetAsFloat(carga(fonte, true));
        q.ExecQuery();
    }
    fonte.Close();
}

// Looks up how the card terminal recorded an approval, by sale number and authorisation; if
// several rows match, the lowest ID wins. The records are in another database with its own
// connection, so this read is not part of the note's transaction. When that database is absent or
// not connected, or there is no authorisation, the result comes back unfilled and the caller uses
// the sale's own data. A failing query is not caught here and makes the note fail.
TDMNFCe::TCartaoTEF TDMNFCe::CartaoTEF(int Numero, const std::string& Autorizacao) {
    TCartaoTEF c;
    if (!BancoCartoes || !BancoCartoes->Connected() || Autorizacao.empty()) return c;
    db::TIBTransaction tr(BancoCartoes);
    db::TTransactionGuard leitura(tr);
    db::TIBSQL q(BancoCartoes, &tr);
    q.SQL().SetText("select first 1 REDECNPJ, BANDEIRA from PAGAMENTOS where NUMERO = :NUMERO and AUTORIZACAO = "
                    ":AUTORIZACAO order by ID");
    q.ParamByName("NUMERO")->SetAsInteger(Numero);
    q.ParamByName("AUTORIZACAO")->SetAsString(Autorizacao);
    q.ExecQuery();
    if (!q.Eof()) {
        c.Achado = true;
        c.CNPJ = ManterCaracteres(q.Fields(0)->AsString(), "0123456789");
        c.Bandeira = rtl::Trim(q.Fields(1)->AsString());
    }
    q.Close();
    return c;
}

// Copies the sale's payments to the note. A row of zero or less is skipped without using up a
// number, so the item numbers stay consecutive. The card details come from the terminal's record
// when there is one, and otherwise from the sale.
void TDMNFCe::gravarPagamentosNFCe(TGravacaoNFCe& g) {
    db::TIBSQL& q = g.q;
    auto P = [&](const char* n) { return q.ParamByName(n); };
    // 7. Payments above zero, numbered in source order.
    q.SQL().SetText(
        "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'NF_PAGAMENTOS' and "
        "RDB$FIELD_NAME = 'CNPJ_RECEBEDOR'");
    q.ExecQuery();
    // Not every database has this column, so the catalogue is asked first and the insert is built
    // with or without it. The parameter further down must follow the same test, since its name
    // does not exist in the shorter statement.
    const bool temRecebedor = q.Fields(0)->AsInteger() > 0;
    q.Close();
    db::TIBQuery pag(FBanco, &g.tr);
    pag.SQL().SetText(SQLPagamentoVenda);
    pag.ParamByName("NUMERO")->SetAsInteger(g.Numero);
    pag.Open();
    int itemPag = 0;
    for (pag.First(); !pag.Eof(); pag.Next()) {
        if (!(Moeda(pag, "VALOR_RECEBIDO") > Currency())) continue;
        ++itemPag;
        q.SQL().SetText(std::string("insert into NF_PAGAMENTOS (ID_NOTAFISCAL, ITEM, TIPO_PAGAMENTO, "
                                    "FORMA_PAGAMENTO, DESCRICAO, VALOR, VALOR_TROCO, CNPJ_OPERADORA_CARTAO, "
                                    "BANDEIRA_CARTAO, CODIGO_AUTORIZACAO_CARTAO") +
                        (temRecebedor ? ", CNPJ_RECEBEDOR" : "") +
                        ") values (:ID_NOTAFISCAL, :ITEM, :TIPO_PAGAMENTO, :FORMA_PAGAMENTO, :DESCRICAO, "
                        ":VALOR, :VALOR_TROCO, :CNPJ, :BANDEIRA, :AUTORIZACAO" +
                        (temRecebedor ? ", :CNPJ_RECEBEDOR" : "") + ")");
        P("ID_NOTAFISCAL")->SetAsInteger(g.id);
        P("ITEM")->SetAsInteger(itemPag);
        P("TIPO_PAGAMENTO")->SetAsInteger(pag.FieldByName("TIPO")->AsInteger());
        P("FORMA_PAGAMENTO")->SetAsString(Texto(pag, "TIPO_NFCE"));
        P("DESCRICAO")->SetAsString(Texto(pag, "DESCRICAO"));
        P("VALOR")->SetAsCurrency(Moeda(pag, "VALOR_RECEBIDO"));
        P("VALOR_TROCO")->SetAsCurrency(Moeda(pag, "VALOR_TROCO"));
        // A card paid through the TEF goes as the terminal recorded its
        // approval (integrated: acquirer and authorisation); a card typed by
        // hand is not integrated, whatever account its method names.
        const std::string tipoNFCe = rtl::Trim(Texto(pag, "TIPO_NFCE"));
        const std::string autorizacao = rtl::Trim(Texto(pag, "NUMERO_AUTORIZACAO"));
        const TCartaoTEF cartao = pag.FieldByName("TEF")->AsInteger() != 0 ? CartaoTEF(g.Numero, autorizacao)
                                                                             : TCartaoTEF{};
        std::string cnpj = ManterCaracteres(Texto(pag, "CNPJ_CONVENIO"), "0123456789");
        std::string bandeira = rtl::Trim(Texto(pag, "BANDEIRA_CARTAO"));
        // A terminal record replaces both values, even where its own are empty. Without one,
        // methods "03" and "04" lose the CNPJ but keep the brand, and the remaining methods keep
        // what the agreement gave.
        if (cartao.Achado) {
            cnpj = cartao.CNPJ;
            bandeira = cartao.Bandeira;
        } else if (tipoNFCe == "03" || tipoNFCe == "04") {
            cnpj.clear();
        }
        TextoOuNulo(P("CNPJ"), cnpj);
        TextoOuNulo(P("BANDEIRA"), bandeira);
        // Both identifiers share one column. Instalments come from the query with an empty
        // PIX_E2E, so for them just the authorisation is left.
        P("AUTORIZACAO")->SetAsString(rtl::Trim(Texto(pag, "PIX_E2E")) + rtl::Trim(Texto(pag, "NUMERO_AUTORIZACAO")));
        if (temRecebedor) TextoOuNulo(P("CNPJ_RECEBEDOR"), Texto(pag, "CPF_CNPJ_TITULAR"));
        q.ExecQuery();
    }
    pag.Close();
}

// The message for the case in which the server could not be asked whether it kept the note. It
// tells the operator that the sale will be resumed, so the wording depends on the start of the
// program really doing so.
std::string TDMNFCe::TextoNotaNaoConfirmada(int Numero) {
    return rtl::Format("A conexão com o servidor do banco de dados caiu enquanto a NFC-e da venda %d era gravada, e "
                       "ainda não se sabe se o servidor a guardou. A emissão será retomada na próxima abertura do "
                       "PDV, com a nota que o servidor tiver guardado: o número nunca é usado duas vezes.",
                       {Numero});
}

// The note commits with its link to the sale and its audit row, found by
// the save's mark (a server killed and started again may hand the same ids
// out again to another station's note): kept, the emission goes on with it;
// not kept, as a connection lost before the commit; the server not
// reachable, the next start resumes the sale with the note it finds linked
// to it, if any.
int TDMNFCe::NotaGuardadaAposQueda(int Numero, int IDNotaFiscal, int64_t Marca, const db::EIBError& Perda) {
    // Logged before the server is asked, so the sale and note numbers are on record whatever the
    // check brings.
    Log(rtl::Format("GerarNotaFiscal [%7.7d]: nota %d sem resposta da confirmação: %s",
                    {Numero, IDNotaFiscal, DobrarQuebras(Perda.Message())}));
    // Three answers are possible: true when the note is there, false when the server answered that
    // it is not, and empty when no answer could be had. The last two end in different messages, so
    // they must not be merged.
    const std::optional<bool> guardada = GuardadaNoServidor(FBanco, [&](db::TIBSQL& q) {
        q.SQL().SetText(
            "select count(*) from VENDAS_NOTASFISCAIS V where V.NUMERO = :NUMERO and V.ID_NOTAFISCAL = :ID and "
            "exists (select 1 from LOG_TABELAS L where L.TABELA = 'NOTASFISCAIS' and L.CHAVE = :CHAVE and L.TIPO = "
            "'I' and L.MARCA = :MARCA)");
        q.ParamByName("NUMERO")->SetAsInteger(Numero);
        q.ParamByName("ID")->SetAsInteger(IDNotaFiscal);
        // The audit row stores the ID as text, the way concluirNFCe passes it to GravarLogTabela.
        // Table name, key format, type "I" and mark all have to match that call, or a note that
        // was kept would be reported as lost.
        q.ParamByName("CHAVE")->SetAsString(std::to_string(IDNotaFiscal));
        q.ParamByName("MARCA")->SetAsLargeInt(Marca);
        q.ExecQuery();
        return q.Fields(0)->AsInteger() > 0;
    });
    if (guardada && *guardada) {
        Log(rtl::Format("GerarNotaFiscal [%7.7d]: nota %d gravada pelo servidor", {Numero, IDNotaFiscal}));
        return IDNotaFiscal;
    }
    // A definite no is reported with the original connection error, because the note was simply
    // not saved; without an answer, the text about resuming is shown. Both return 0.
    const std::string texto = guardada ? Perda.Message() : TextoNotaNaoConfirmada(Numero);
    Log(DobrarQuebras(texto));
    ui::MessageDlg(texto, ui::mtError, ui::mbOK);
    return 0;
}

// 8-10. The link to the sale, the next number and the audit row.
void TDMNFCe::concluirNFCe(TGravacaoNFCe& g) {
    db::TIBSQL& q = g.q;
    auto P = [&](const char* n) { return q.ParamByName(n); };
    // 8. The link to the sale.
    q.SQL().SetText("insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) values (:NUMERO, :ID_NOTAFISCAL)");
    // This row is half of what NotaGuardadaAposQueda looks for, so it has to be committed together
    // with the note and its audit row.
    P("NUMERO")->SetAsInteger(g.Numero);
    P("ID_NOTAFISCAL")->SetAsInteger(g.id);
    q.ExecQuery();

    // 9. The next number.
    q.SQL().SetText(
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values (:CHAVE_CONFIGURACAO, "
        ":TIPO, :VALOR, 0);");
    // The row is the one ProximoNumeroNFCe locked at the start, so no other station can have
    // changed it since. After note 41 it holds 42, and a rollback brings 41 back.
    P("CHAVE_CONFIGURACAO")->SetAsString(ChaveProximoNumero(g.caixa));
    // The statement also updates a row that exists, so TIPO is set to null and VALOR_PADRAO to 0
    // on each note, whatever they held before.
    P("TIPO")->Clear();
    P("VALOR")->SetAsString(std::to_string(g.numero + 1));
    q.ExecQuery();

    // 10. The audit row.
    GravarLogTabela(g.tr, "NOTASFISCAIS", std::to_string(g.id), "I", Usuario.Codigo, 0, "", g.marca);
}


}  // namespace quarv::pdv
