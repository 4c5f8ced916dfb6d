// Block E: the check that the month's ICMS assessments exist, E100 to E116
// from the ordinary assessment, E200 to E250 per ICMS-ST state, E300 to E316
// per DIFAL / FCP state, and E500 to E530 copied from the IPI assessment of
// the exact period.
#include <map>
#include <string>
#include <vector>

#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/DadosSPED.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/SelecoesSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace rtl;
using namespace quarv::spedfiscal;

namespace quarv {

namespace {

using sped::Texto;

// Turns the stored ICMS and IPI assessments into block E, refusing those whose figures do not
// agree. Validar looks for missing assessments before generation; GerarRegistrosE100, E200 and
// E300 then fill a summary register, pass it through ExigirAjustes and ExigirObrigacoes, save it,
// and have GerarAjustesObrigacoesICMS write its details. TIPO_APURACAO tells the assessments
// apart: 0 ordinary, 1 DIFAL, 2 FCP, 3 ICMS-ST. E110 also depends on TotalDebitosICMS and
// TotalCreditosICMS, which the document blocks must have finished adding up. The IPI registers are
// written without those two checks.
const char* const colunasApuracao =
    "ID, UF, SALDO_ANTERIOR, TOTAL_CREDITOS, CREDITOS_FCP, AJUSTES_CREDITO, TOTAL_AJUSTES_CREDITO, ESTORNOS_DEBITO, "
    "TOTAL_DEBITOS, DEBITOS_FCP, AJUSTES_DEBITO, TOTAL_AJUSTES_DEBITO, ESTORNOS_CREDITO, SALDO_APURADO, "
    "TOTAL_DEDUCOES, ICMS_RECOLHER, SALDO_FINAL, DEBITOS_ESPECIAIS";

Currency M(db::TIBSQL& q, const char* c) { return q.FieldByName(c)->AsCurrency(); }
// For messages only: the comparisons in this code are made on Currency values, so the passage
// through double here cannot change their outcome.
std::string Reais(Currency v) { return FormatFloat("#,##0.00", v.ToDouble()); }

// A register of the declaration with its type set.
template <class R>
R comTipo(R r, const char* Codigo) {
    // The register comes in by value and is returned, so creating and typing it fit in one
    // expression that can be handed straight to the preencher lambdas below.
    r.SetTipo(Codigo);
    return r;
}

// The company's state: the city of the first company's address.
const char* const ufEmpresa =
    "(select first 1 CI.UF from PARAMETROS PA inner join ENDERECOS EN on (EN.ID = PA.ENDERECO) inner join CIDADES CI "
    "on (CI.CODIGO = EN.CIDADE) where PA.EMPRESA = 1)";

}  // namespace

// The assessments come first: when ValidarApuracaoICMS throws, the Z reductions are not looked at
// in that run.
void TDMSPED::Validar() {
    ValidarApuracaoICMS();
    // Block C declares coupons by their day's Z reduction (C405 and its
    // C490): a day without one would leave its sales out of the file.
    ExigirReducoesZ(FDataInicial, FDataFinal, banco(), "gere o arquivo novamente.");
}

// Runs four checks (ordinary, DIFAL, FCP and ICMS-ST) and gathers what they find in one message,
// thrown at the end, so the user learns of all the missing assessments at once. An empty message
// at the end means the period may be generated. A new check should append to mensagem with the
// same "\r" separator and not throw by itself.
void TDMSPED::ValidarApuracaoICMS() {
    Progredir("Validando apuração de ICMS no período...", 0);
    std::string mensagem;
    // The queries below share these two parameter names, whatever their number of uses inside the
    // SQL text.
    auto periodo = [&](db::TIBSQL& q) {
        q.ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
        q.ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    };
    {
        // The dates must be equal, not merely overlap: an assessment from the 1st to the 31st does
        // not serve a file from the 1st to the 15th. The generators look assessments up by the
        // same rule.
        auto q = Consulta("select count(*) from APURACAO_ICMS where DATA_INICIAL = :DATA_INICIAL and DATA_FINAL = "
                          ":DATA_FINAL and TIPO_APURACAO = 0");
        periodo(*q);
        q->ExecQuery();
        if (q->Fields(0)->AsInteger() == 0) mensagem = "Não há apuração de ICMS Normal lançada para o período";
    }
    // Builds a subquery that counts a state's assessments of one type. The uf argument is pasted
    // in as SQL, so it has to be an expression, such as a column or the ufEmpresa subquery, and
    // not the two letters of a state.
    auto existe = [](const char* uf, int tipo) {
        return std::string("(select count(*) from APURACAO_ICMS a where a.DATA_INICIAL = :DATA_INICIAL and "
                           "a.DATA_FINAL = :DATA_FINAL and a.TIPO_APURACAO = ") +
               std::to_string(tipo) + " and a.UF = " + uf + ")";
    };
    std::vector<std::string> faltam;
    // Notes a state as missing when it has a positive amount and no assessment. The company's own
    // state comes back with every destination it sold to, so the list is searched first: sales to
    // three states still name it once.
    auto faltar = [&](const std::string& uf, bool existeApuracao, Currency valor) {
        if (uf.empty() || existeApuracao || valor <= Currency()) return;
        for (const std::string& f : faltam)
            if (f == uf) return;
        faltam.push_back(uf);
    };
    {
        // The inner select gives one row per note with both states and both shares, dated by the
        // exit or, without one, by the issue. The assessment counts depend on the state alone and
        // so are equal within a group; min() just lets them pass through the group by.
        auto q = Consulta(std::string("select X.UF_REMETENTE, X.UF_DESTINATARIO, sum(X.REM), sum(X.DEST), "
                                      "min(X.TEM_REM), min(X.TEM_DEST) from (select ") +
                          ufEmpresa + " UF_REMETENTE, N.UF_DESTINATARIO, cast(coalesce(N.VALOR_ICMS_UF_REM, 0) as "
                                      "DM_MOEDA) REM, cast(coalesce(N.VALOR_ICMS_UF_DEST, 0) as DM_MOEDA) DEST, " +
                          existe(ufEmpresa, 1) + " TEM_REM, " + existe("N.UF_DESTINATARIO", 1) +
                          " TEM_DEST from NOTASFISCAIS N where coalesce(N.DATASAIDA, N.DATAEMISSAO) between "
                          ":DATA_INICIAL and :DATA_FINAL and N.SITUACAO = 0) X group by 1, 2");
        periodo(*q);
        for (q->ExecQuery(); !q->Eof(); q->Next()) {
            // One group is judged twice: columns 0, 2 and 4 are the origin state, its share and
            // its assessment count; columns 1, 3 and 5 are the same for the destination.
            faltar(Trim(q->Fields(0)->AsString()), q->Fields(4)->AsInteger() > 0, q->Fields(2)->AsCurrency());
            faltar(Trim(q->Fields(1)->AsString()), q->Fields(5)->AsInteger() > 0, q->Fields(3)->AsCurrency());
        }
    }
    // Joins with a comma between items and none in front: MG and SP give "MG, SP".
    auto lista = [](const std::vector<std::string>& v) {
        std::string r;
        for (const std::string& s : v) r += (r.empty() ? "" : ", ") + s;
        return r;
    };
    if (!faltam.empty())
        mensagem += (mensagem.empty() ? "" : "\r") +
                    Format("Não há apuração de ICMS Diferencial de Alíquota lançada para o período para as UF [%s]",
                           {lista(faltam)});
    // The list is reused by the following checks; without clearing it, states lacking DIFAL would
    // be reported as lacking FCP too.
    faltam.clear();
    {
        // A note without a destination state counts for the company's own. The same coalesce goes
        // into the existence subquery, so that the state counted is the state reported. As the
        // count depends only on the state, distinct leaves one row for each and no search for
        // duplicates is needed.
        auto q = Consulta(std::string("select distinct coalesce(N.UF_DESTINATARIO, ") + ufEmpresa + "), " +
                          existe(std::string(std::string("coalesce(N.UF_DESTINATARIO, ") + ufEmpresa + ")").c_str(), 2) +
                          " from NOTASFISCAIS N where coalesce(N.DATASAIDA, N.DATAEMISSAO) between :DATA_INICIAL and "
                          ":DATA_FINAL and N.MODELO = '55' and N.SITUACAO = 0 and coalesce(N.VALOR_FCP_UF_DEST, 0) <> 0");
        periodo(*q);
        for (q->ExecQuery(); !q->Eof(); q->Next())
            if (q->Fields(1)->AsInteger() == 0) faltam.push_back(Trim(q->Fields(0)->AsString()));
    }
    if (!faltam.empty())
        mensagem += (mensagem.empty() ? "" : "\r") +
                    Format("Não há apuração de ICMS FCP lançada para o período para as UF [%s]", {lista(faltam)});
    // The ICMS-ST the issued notes withheld, per state of destination (the
    // state whose ST assessment takes it): each needs its E200/E210, whose
    // retention is the notes'.
    faltam.clear();
    // States that have an ST assessment whose retention differs from the notes', kept apart from
    // faltam, which holds those with none. Each entry starts with "\r", and the first of these is
    // cut off with substr(1) when the text joins the message.
    std::string retencoes;
    {
        // The returned text is used as the state column of the inner query, where N is the alias
        // of NOTASFISCAIS; renaming that alias means changing this argument.
        const std::string uf = UFRetencaoST("N");
        // Per state: the ST withheld on items with outgoing CFOPs inside the country (5000 to
        // 6999), the number of ST assessments and the sum of their debits. Both sums are cast to
        // the same money domain, so they can be compared exactly. The outer select starts from the
        // notes, so an assessment of a state with no such notes is not compared here.
        auto q = Consulta("select X.UF, cast(sum(X.ST) as DM_MOEDA), (select count(*) from APURACAO_ICMS a where "
                          "a.DATA_INICIAL = :DATA_INICIAL and a.DATA_FINAL = :DATA_FINAL and a.TIPO_APURACAO = 3 and "
                          "a.UF = X.UF), (select cast(sum(a.TOTAL_DEBITOS) as DM_MOEDA) from APURACAO_ICMS a where "
                          "a.DATA_INICIAL = :DATA_INICIAL and a.DATA_FINAL = :DATA_FINAL and a.TIPO_APURACAO = 3 and "
                          "a.UF = X.UF) from (select " + uf + " UF, I.VALOR_ICMS_ST ST from NOTASFISCAIS N inner join "
                          "ITENS_NOTAFISCAL I on (I.ID_NOTAFISCAL = N.ID_NOTAFISCAL) where coalesce(N.DATASAIDA, "
                          "N.DATAEMISSAO) between :DATA_INICIAL and :DATA_FINAL and N.SITUACAO = 0 and I.CFOP between "
                          "5000 and 6999 and coalesce(I.VALOR_ICMS_ST, 0) <> 0) X group by X.UF order by X.UF");
        periodo(*q);
        for (q->ExecQuery(); !q->Eof(); q->Next()) {
            const std::string estado = Trim(q->Fields(0)->AsString());
            const Currency notas = q->Fields(1)->AsCurrency();
            // The count decides first, because without an assessment the sum in column 3 is null
            // and has nothing to say. With one, any difference counts: 1,150.00 assessed against
            // 1,200.00 on the notes is reported.
            if (q->Fields(2)->AsInteger() == 0) faltam.push_back(estado);
            else if (q->Fields(3)->AsCurrency() != notas)
                retencoes += Format("\rE210 de %s: a apuração do ICMS Substituição Tributária tem %s de retenção, "
                                    "mas as notas do período retêm %s",
                                    {estado, FormatFloat("#,##0.00", q->Fields(3)->AsCurrency().ToDouble()),
                                     FormatFloat("#,##0.00", notas.ToDouble())});
        }
    }
    if (!faltam.empty())
        mensagem += (mensagem.empty() ? "" : "\r") +
                    Format("Não há apuração de ICMS Substituição Tributária lançada para o período para as UF [%s]",
                           {lista(faltam)});
    if (!retencoes.empty())
        mensagem += (mensagem.empty() ? "" : "\r") + retencoes.substr(1) +
                    "\r\rRecalcule a apuração do período (Movimentação > Apurações) e gere o arquivo novamente.";
    // The run's progress window goes with the error (the driver frees it).
    if (!mensagem.empty()) throw Exception(mensagem);
}

// Writes what hangs from a summary register: for each adjustment its own record, then its
// processes, then its documents, and after the last adjustment the obligations to pay. In the file
// a child belongs to the parent written before it, so the caller must have saved E110, E210 or
// E310 already, and the order of the loops here must be kept. A Grupo other than '1' or '2' takes
// the third set of registers.
void TDMSPED::GerarAjustesObrigacoesICMS(TDeclaracaoSPED& Declaracao, int Apuracao, char Grupo) {
    // Grupo: '1' E111-E116, '2' E220-E250, '3' E311-E316.
    auto ajustes = Consulta("select ITEM, AJUSTE, DESCRICAO, VALOR from AJUSTE_ICMS where ID = :ID order by ITEM");
    ajustes->ParamByName("ID")->SetAsInteger(Apuracao);
    for (ajustes->ExecQuery(); !ajustes->Eof(); ajustes->Next()) {
        // With the assessment's ID, ITEM is the key under which this adjustment's processes and
        // documents are stored.
        const int item = ajustes->FieldByName("ITEM")->AsInteger();
        const std::string codigo = Trim(Texto(*ajustes, "AJUSTE")), descricao = Texto(*ajustes, "DESCRICAO");
        const Currency valor = M(*ajustes, "VALOR");
        if (Grupo == '1') {
            auto r = comTipo(Declaracao.RegistroE111(), "E111");
            r.SetCodAjuste(codigo), r.SetDescricaoComplementar(descricao), r.SetValor(valor), r.Gravar();
        } else if (Grupo == '2') {
            auto r = comTipo(Declaracao.RegistroE220(), "E220");
            r.SetCodAjuste(codigo), r.SetDescricaoComplementar(descricao), r.SetValor(valor), r.Gravar();
        } else {
            auto r = comTipo(Declaracao.RegistroE311(), "E311");
            r.SetCodAjuste(codigo), r.SetDescricaoComplementar(descricao), r.SetValor(valor), r.Gravar();
        }
        auto processos = Consulta(
            "select NUMERO_DA, NUMERO_PROCESSO, ORIGEM_PROCESSO, DESCRICAO, COMPLEMENTO from AJUSTE_ICMS_PROCESSOS where "
            "ID = :ID and ITEM = :ITEM order by SUBITEM");
        processos->ParamByName("ID")->SetAsInteger(Apuracao);
        processos->ParamByName("ITEM")->SetAsInteger(item);
        for (processos->ExecQuery(); !processos->Eof(); processos->Next()) {
            // The three process registers are separate types with the same setters, so a generic
            // lambda fills whichever one the group calls for. It saves the register itself, since
            // the temporary passed in is gone after the call.
            auto preencher = [&](auto&& r) {
                r.SetNumeroDA(Texto(*processos, "NUMERO_DA"));
                const std::string processo = Texto(*processos, "NUMERO_PROCESSO");
                r.SetNumeroProcesso(processo);
                // The origin the user chose goes with the process it qualifies.
                if (!Trim(processo).empty()) r.SetOrigemProcesso(Texto(*processos, "ORIGEM_PROCESSO"));
                r.SetDescricaoResumida(Texto(*processos, "DESCRICAO"));
                r.SetDescricaoComplementar(Texto(*processos, "COMPLEMENTO"));
                r.Gravar();
            };
            if (Grupo == '1') preencher(comTipo(Declaracao.RegistroE112(), "E112"));
            else if (Grupo == '2') preencher(comTipo(Declaracao.RegistroE230(), "E230"));
            else preencher(comTipo(Declaracao.RegistroE312(), "E312"));
        }
        // Read after the processes are finished, so this adjustment's document records follow its
        // process records and do not mix with them.
        auto documentos = Consulta(
            "select PESSOA, MODELO, SERIE, SUBSERIE, NUMERO, DATA_EMISSAO, COD_ITEM, VALOR from AJUSTE_ICMS_DF where "
            "ID = :ID and ITEM = :ITEM order by SUBITEM");
        documentos->ParamByName("ID")->SetAsInteger(Apuracao);
        documentos->ParamByName("ITEM")->SetAsInteger(item);
        for (documentos->ExecQuery(); !documentos->Eof(); documentos->Next()) {
            db::TIBSQL& d = *documentos;
            auto preencher = [&](auto&& r) {
                r.SetCodParticipante(Texto(d, "PESSOA"));
                r.SetModelo(Texto(d, "MODELO"));
                r.SetSerie(Texto(d, "SERIE"));
                r.SetSubserie(Texto(d, "SUBSERIE"));
                r.SetNumero(Texto(d, "NUMERO"));
                // A null date is left unset, so that no default date is declared for the document.
                if (!d.FieldByName("DATA_EMISSAO")->IsNull()) r.SetDataEmissao(d.FieldByName("DATA_EMISSAO")->AsDateTime());
                r.SetCodItem(Texto(d, "COD_ITEM"));
                r.SetValor(M(d, "VALOR"));
                r.Gravar();
            };
            if (Grupo == '1') preencher(comTipo(Declaracao.RegistroE113(), "E113"));
            else if (Grupo == '2') preencher(comTipo(Declaracao.RegistroE240(), "E240"));
            else preencher(comTipo(Declaracao.RegistroE313(), "E313"));
        }
    }
    // Obligations belong to the assessment and not to an adjustment, hence the query by ID alone,
    // outside the loop above: an assessment without adjustments still gets them written.
    auto obrigacoes = Consulta(
        "select OBRIGACAO, VALOR, DATA_VENCIMENTO, CODIGO_RECEITA, NUMERO_PROCESSO, ORIGEM_PROCESSO, DESCRICAO, "
        "COMPLEMENTO, MES_REFERENCIA from ICMS_RECOLHER where ID = :ID order by ITEM");
    obrigacoes->ParamByName("ID")->SetAsInteger(Apuracao);
    for (obrigacoes->ExecQuery(); !obrigacoes->Eof(); obrigacoes->Next()) {
        db::TIBSQL& o = *obrigacoes;
        auto preencher = [&](auto&& r) {
            r.SetCodOR(Trim(Texto(o, "OBRIGACAO")));
            r.SetValor(M(o, "VALOR"));
            // As with the documents above, a null due date is not passed on.
            if (!o.FieldByName("DATA_VENCIMENTO")->IsNull())
                r.SetDataVencimento(o.FieldByName("DATA_VENCIMENTO")->AsDateTime());
            r.SetCodReceita(Texto(o, "CODIGO_RECEITA"));
            r.SetNumeroProcesso(Texto(o, "NUMERO_PROCESSO"));
            r.SetOrigemProcesso(Texto(o, "ORIGEM_PROCESSO"));
            r.SetDescricaoResumidaProcesso(Texto(o, "DESCRICAO"));
            r.SetDescricaoComplementar(Texto(o, "COMPLEMENTO"));
            r.SetMesReferencia(Trim(Texto(o, "MES_REFERENCIA")));
            r.Gravar();
        };
        if (Grupo == '1') preencher(comTipo(Declaracao.RegistroE116(), "E116"));
        else if (Grupo == '2') preencher(comTipo(Declaracao.RegistroE250(), "E250"));
        else preencher(comTipo(Declaracao.RegistroE316(), "E316"));
    }
}

// Throws unless the obligations recorded for the given assessments add up exactly to Recolher. For
// 500.00 to pay, obligations of 300.00 and 200.00 pass, and 300.00 alone stops the generation. An
// assessment without obligations counts as zero, so it passes when there is nothing to pay.
// Desatualizada does not affect the result; it only adds the likely cause to the message.
void TDMSPED::ExigirObrigacoes(const std::vector<int>& Apuracoes, const char* Registro, const std::string& Pai,
                               Currency Recolher, const char* Apurado, const std::string& Desatualizada) {
    auto o = Consulta("select cast(coalesce(sum(VALOR), 0) as DM_MOEDA) from ICMS_RECOLHER where ID = :ID");
    Currency obrigacoes;
    for (int id : Apuracoes) {
        o->ParamByName("ID")->SetAsInteger(id);
        o->ExecQuery();
        obrigacoes += o->Fields(0)->AsCurrency();
        // The statement is run again with the next ID, so its cursor is closed first.
        o->Close();
    }
    // Has to come before the plain version below, whose condition is also true in this case and
    // would throw without the explanation.
    if (obrigacoes != Recolher && !Desatualizada.empty())
        throw Exception(Format("%s: o %s tem %s a recolher (com os débitos especiais), mas as obrigações a recolher "
                               "da apuração %s de %s somam %s.\r\r%s\r\rRecalcule os débitos e os créditos da apuração "
                               "%s de %s (Movimentação > Apurações, botões \"Recalcular\"), lance as obrigações do "
                               "imposto a recolher e gere o arquivo novamente.",
                               {Registro, Pai, Reais(Recolher), Apurado, FormatDateTime("mm/yyyy", FDataInicial),
                                Reais(obrigacoes), Desatualizada, Apurado, FormatDateTime("mm/yyyy", FDataInicial)}));
    if (obrigacoes != Recolher)
        throw Exception(Format("%s: o %s tem %s a recolher (com os débitos especiais), mas as obrigações a recolher "
                               "da apuração %s de %s somam %s.\r\rLance na apuração do período as obrigações do "
                               "imposto a recolher e gere o arquivo novamente.",
                               {Registro, Pai, Reais(Recolher), Apurado, FormatDateTime("mm/yyyy", FDataInicial),
                                Reais(obrigacoes)}));
}

void TDMSPED::ExigirAjustes(const std::vector<int>& Apuracoes, const char* Ajustes, const std::string& Pai,
                            const std::vector<TCampoAjustes>& Campos, const char* Apurado) {
    auto q = Consulta("select AJUSTE, cast(coalesce(sum(VALOR), 0) as DM_MOEDA) from AJUSTE_ICMS where ID = :ID "
                      "group by 1");
    // Keyed by std::string so that column names are matched by their text; a const char* key would
    // compare addresses.
    std::map<std::string, Currency> porTotal;
    for (int id : Apuracoes) {
        q->ParamByName("ID")->SetAsInteger(id);
        // A code for which CampoDoAjusteICMS gives null feeds none of the totals and is left out.
        // The others accumulate, since several codes, and several assessments, may feed the same
        // column.
        for (q->ExecQuery(); !q->Eof(); q->Next())
            if (const char* total = CampoDoAjusteICMS(q->Fields(0)->AsString()))
                porTotal[total] += q->Fields(1)->AsCurrency();
        q->Close();
    }
    std::string diferencas;
    for (const TCampoAjustes& c : Campos) {
        Currency soma;
        // Looking up a column that no adjustment fed creates it with zero, so a declared total of
        // zero without adjustments agrees.
        for (const std::string& t : c.Totais) soma += porTotal[t];
        if (soma != c.Valor)
            diferencas += Format("\r%s: o %s tem %s de %s (%s), mas os ajustes de %s da apuração %s de %s somam %s",
                                 {Ajustes, Pai, Reais(c.Valor), c.Descricao, c.Campo, c.Descricao, Apurado,
                                  FormatDateTime("mm/yyyy", FDataInicial), Reais(soma)});
    }
    if (!diferencas.empty())
        throw Exception(diferencas.substr(1) + "\r\rOs totais de ajustes da apuração são os dos seus ajustes: confira "
                                               "os ajustes da apuração do período (Movimentação > Apurações) e gere o "
                                               "arquivo novamente.");
}

// Writes the E100 period and, from the first ordinary assessment by ID, the E110 with its details.
// Unlike the ST and DIFAL registers, E110 takes its debits and credits from the running totals and
// works out its own balance. Both checks come before the E110 is saved, and its children after it.
void TDMSPED::GerarRegistrosE100(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros E100: Apuração do ICMS", 0);
    auto e100 = comTipo(Declaracao.RegistroE100(), "E100");
    e100.SetDataInicial(FDataInicial);
    e100.SetDataFinal(FDataFinal);
    e100.Gravar();
    auto q = Consulta(std::string("select first 1 ") + colunasApuracao +
                      " from APURACAO_ICMS where DATA_INICIAL = :DATA_INICIAL and DATA_FINAL = :DATA_FINAL and "
                      "TIPO_APURACAO = 0 order by ID");
    q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    q->ExecQuery();
    // Without an assessment the E100 stays alone; ValidarApuracaoICMS refuses such a period when
    // it is run beforehand.
    if (q->Eof()) return;
    if (FProgresso) Progredir("Processando registros E100: Apuração do ICMS", 1);
    // The debits and credits are those of the documents this file lists; the
    // balance follows from them with the assessment's adjustments and
    // previous balance, so the register adds up as the guide's formulas ask.
    auto r = comTipo(Declaracao.RegistroE110(), "E110");
    r.SetDebitos(TotalDebitosICMS);
    r.SetAjustesDebito(M(*q, "AJUSTES_DEBITO"));
    r.SetTotalAjustesDebito(M(*q, "TOTAL_AJUSTES_DEBITO"));
    r.SetEstornosCreditos(M(*q, "ESTORNOS_CREDITO"));
    r.SetCreditos(TotalCreditosICMS);
    r.SetAjustesCredito(M(*q, "AJUSTES_CREDITO"));
    r.SetTotalAjustesCredito(M(*q, "TOTAL_AJUSTES_CREDITO"));
    r.SetEstornosDebitos(M(*q, "ESTORNOS_DEBITO"));
    r.SetSaldoAnterior(M(*q, "SALDO_ANTERIOR"));
    // Debits and what adds to them, less credits, what adds to those and the credit brought
    // forward. Debits of 1,000.00, reversed credits of 50.00, credits of 700.00 and a previous
    // balance of 100.00 give 250.00 owed; with a previous balance of 400.00 the result is -50.00.
    const Currency saldo = TotalDebitosICMS + M(*q, "AJUSTES_DEBITO") + M(*q, "TOTAL_AJUSTES_DEBITO") +
                           M(*q, "ESTORNOS_CREDITO") - TotalCreditosICMS - M(*q, "AJUSTES_CREDITO") -
                           M(*q, "TOTAL_AJUSTES_CREDITO") - M(*q, "ESTORNOS_DEBITO") - M(*q, "SALDO_ANTERIOR");
    // The balance is declared on one side only: 250.00 gives 250.00 assessed and no final credit,
    // -50.00 gives zero assessed and 50.00 to carry forward. Deductions are then taken from this
    // floored amount and so do not enlarge the credit.
    const Currency apurado = saldo > Currency() ? saldo : Currency();
    r.SetSaldoApurado(apurado);
    r.SetDeducoes(M(*q, "TOTAL_DEDUCOES"));
    r.SetValorICMS(apurado - M(*q, "TOTAL_DEDUCOES"));
    r.SetSaldoFinal(saldo < Currency() ? -saldo : Currency());
    r.SetExtraApuracao(M(*q, "DEBITOS_ESPECIAIS"));
    // The obligations are what E110 asks to pay (its debits and credits are
    // the file's documents'): an assessment saved without its amount to pay,
    // or with another, is not declared.
    const int id = q->FieldByName("ID")->AsInteger();
    // Ties each declared total to the adjustment column of the same name. AJUSTES_DEBITO and
    // AJUSTES_CREDITO enter the balance above but are not in this list, so they are not compared
    // with the adjustments.
    ExigirAjustes({id}, "E111", "E110",
                  {{"VL_TOT_AJ_DEBITOS", "outros débitos", {"TOTAL_AJUSTES_DEBITO"}, M(*q, "TOTAL_AJUSTES_DEBITO")},
                   {"VL_ESTORNOS_CRED", "estornos de créditos", {"ESTORNOS_CREDITO"}, M(*q, "ESTORNOS_CREDITO")},
                   {"VL_TOT_AJ_CREDITOS", "outros créditos", {"TOTAL_AJUSTES_CREDITO"}, M(*q, "TOTAL_AJUSTES_CREDITO")},
                   {"VL_ESTORNOS_DEB", "estornos de débitos", {"ESTORNOS_DEBITO"}, M(*q, "ESTORNOS_DEBITO")},
                   {"VL_TOT_DED", "deduções", {"TOTAL_DEDUCOES"}, M(*q, "TOTAL_DEDUCOES")}},
                  "do ICMS");
    // Special debits are paid on top of the balance without passing through it: 250.00 assessed,
    // less 30.00 of deductions, plus 10.00 of special debits asks for obligations of 230.00.
    const Currency recolher = apurado - M(*q, "TOTAL_DEDUCOES") + M(*q, "DEBITOS_ESPECIAIS");
    // Debits or credits of the documents apart from the assessment's: a
    // document of the month changed after it (a note cancelled, one more
    // entry), and the assessment is to be recalculated.
    std::string desatualizada;
    // This text stops nothing by itself. It is handed to ExigirObrigacoes, which shows it if the
    // obligations do not match the amount to pay.
    if (M(*q, "TOTAL_DEBITOS") != TotalDebitosICMS || M(*q, "TOTAL_CREDITOS") != TotalCreditosICMS)
        desatualizada = Format("Os documentos do período têm %s de débitos e %s de créditos, e a apuração %s de %s, "
                               "%s de débitos e %s de créditos: eles mudaram depois dela.",
                               {Reais(TotalDebitosICMS), Reais(TotalCreditosICMS), "do ICMS",
                                FormatDateTime("mm/yyyy", FDataInicial), Reais(M(*q, "TOTAL_DEBITOS")),
                                Reais(M(*q, "TOTAL_CREDITOS"))});
    ExigirObrigacoes({id}, "E116", "E110", recolher, "do ICMS", desatualizada);
    r.Gravar();
    GerarAjustesObrigacoesICMS(Declaracao, id, '1');
    Avancar();
}

// One E200 and E210 for each ST assessment of the period, by state. The amounts are copied from
// the stored assessment and not taken from the running totals; what ties the retention to the
// notes is the comparison made in ValidarApuracaoICMS.
void TDMSPED::GerarRegistrosE200(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros E200: Apuração do ICMS ST", 0);
    auto q = Consulta(std::string("select ") + colunasApuracao +
                      " from APURACAO_ICMS where DATA_INICIAL = :DATA_INICIAL and DATA_FINAL = :DATA_FINAL and "
                      "TIPO_APURACAO = 3 order by UF, ID");
    q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    q->ExecQuery();
    if (FProgresso) Progredir("Processando registros E200: Apuração do ICMS ST", q->RecordCount());
    for (; !q->Eof(); q->Next()) {
        auto e200 = comTipo(Declaracao.RegistroE200(), "E200");
        e200.SetUF(Trim(Texto(*q, "UF")));
        e200.SetDataInicial(FDataInicial);
        e200.SetDataFinal(FDataFinal);
        e200.Gravar();
        auto r = comTipo(Declaracao.RegistroE210(), "E210");
        // A row in the query is enough to declare movement, even when its amounts are zero.
        r.SetMovimento("1");
        r.SetSaldoAnterior(M(*q, "SALDO_ANTERIOR"));
        r.SetDevolucoes(M(*q, "TOTAL_CREDITOS"));
        // The assessment's credits went whole into the returns field above, so nothing is left to
        // declare as reimbursement.
        r.SetRessarcimentos(Currency());
        // E210 has one field where the assessment has two columns: 20.00 of reversed debits and
        // 80.00 of other credits are declared as 100.00. The call to ExigirAjustes below names the
        // same two columns, and both places must change together.
        r.SetOutrosCreditos(M(*q, "ESTORNOS_DEBITO") + M(*q, "TOTAL_AJUSTES_CREDITO"));
        r.SetAjustesCredito(M(*q, "AJUSTES_CREDITO"));
        r.SetRetencao(M(*q, "TOTAL_DEBITOS"));
        r.SetOutrosDebitos(M(*q, "ESTORNOS_CREDITO") + M(*q, "TOTAL_AJUSTES_DEBITO"));
        r.SetAjustesDebito(M(*q, "AJUSTES_DEBITO"));
        r.SetSaldoPeriodo(M(*q, "SALDO_APURADO"));
        r.SetDeducoes(M(*q, "TOTAL_DEDUCOES"));
        // SALDO_APURADO is used as stored and not worked out again from the fields above, as E110
        // does.
        r.SetImpostoRecolher(M(*q, "SALDO_APURADO") - M(*q, "TOTAL_DEDUCOES"));
        r.SetSaldoFinal(M(*q, "SALDO_FINAL"));
        r.SetExtraApuracao(M(*q, "DEBITOS_ESPECIAIS"));
        const int id = q->FieldByName("ID")->AsInteger();
        // The state goes into the parent's name because several E210 may be generated in one run,
        // and the message has to tell which one disagrees.
        ExigirAjustes({id}, "E220", "E210 de " + Trim(Texto(*q, "UF")),
                      {{"VL_OUT_CRED_ST", "outros créditos e estornos de débitos",
                        {"ESTORNOS_DEBITO", "TOTAL_AJUSTES_CREDITO"},
                        M(*q, "ESTORNOS_DEBITO") + M(*q, "TOTAL_AJUSTES_CREDITO")},
                       {"VL_OUT_DEB_ST", "outros débitos e estornos de créditos",
                        {"ESTORNOS_CREDITO", "TOTAL_AJUSTES_DEBITO"},
                        M(*q, "ESTORNOS_CREDITO") + M(*q, "TOTAL_AJUSTES_DEBITO")},
                       {"VL_DEDUCOES_ST", "deduções", {"TOTAL_DEDUCOES"}, M(*q, "TOTAL_DEDUCOES")}},
                      "do ICMS Substituição Tributária");
        // The same rule as E110: balance less deductions plus special debits must equal the
        // obligations. No explanation of outdated documents is passed, so the plain message is
        // used.
        ExigirObrigacoes({id}, "E250", "E210 de " + Trim(Texto(*q, "UF")),
                         M(*q, "SALDO_APURADO") - M(*q, "TOTAL_DEDUCOES") + M(*q, "DEBITOS_ESPECIAIS"),
                         "do ICMS Substituição Tributária");
        r.Gravar();
        GerarAjustesObrigacoesICMS(Declaracao, id, '2');
        Avancar();
    }
}

// E310 holds DIFAL and FCP side by side, while they are stored as separate assessments. The query
// therefore folds types 1 and 2 into one row per state, and a second query brings back their IDs
// for the checks and the details.
void TDMSPED::GerarRegistrosE300(TDeclaracaoSPED& Declaracao) {
    Progredir("Processando registros E300: Apuração do ICMS - Diferencial de Alíquota", 0);
    // These names serve both as columns of APURACAO_ICMS and as the stem of the result's names; a
    // column read through v below has to be listed here.
    static const char* const campos[] = {"SALDO_ANTERIOR",   "TOTAL_DEBITOS",        "AJUSTES_DEBITO",
                                         "ESTORNOS_CREDITO", "TOTAL_AJUSTES_DEBITO", "TOTAL_CREDITOS",
                                         "AJUSTES_CREDITO",  "ESTORNOS_DEBITO",      "TOTAL_AJUSTES_CREDITO",
                                         "SALDO_APURADO",    "TOTAL_DEDUCOES",       "SALDO_FINAL",
                                         "DEBITOS_ESPECIAIS"};
    std::string sql = "select UF";
    // Adds two sums per column, one for each type: TOTAL_DEBITOS becomes TOTAL_DEBITOS_1 for DIFAL
    // and TOTAL_DEBITOS_2 for FCP. A state with 500.00 in one and 80.00 in the other gets a single
    // row with both, and one that lacks a type gets zero there, not null.
    for (const char* c : campos)
        for (int tipo : {1, 2})
            sql += Format(", cast(sum(case when TIPO_APURACAO = %d then %s else 0 end) as DM_MOEDA) %s_%d",
                          {tipo, c, c, tipo});
    sql += " from APURACAO_ICMS where DATA_INICIAL = :DATA_INICIAL and DATA_FINAL = :DATA_FINAL and TIPO_APURACAO in "
           "(1, 2) group by DATA_INICIAL, DATA_FINAL, UF order by UF";
    auto q = Consulta(sql);
    q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    q->ExecQuery();
    if (FProgresso) Progredir("Processando registros E300: Apuração do ICMS - Diferencial de Alíquota", q->RecordCount());
    for (; !q->Eof(); q->Next()) {
        const std::string uf = Trim(Texto(*q, "UF"));
        auto e300 = comTipo(Declaracao.RegistroE300(), "E300");
        e300.SetUF(uf);
        e300.SetDataInicial(FDataInicial);
        e300.SetDataFinal(FDataFinal);
        e300.Gravar();
        // Rebuilds the name made in the SQL above: v("SALDO_APURADO", 2) reads SALDO_APURADO_2,
        // the FCP balance.
        auto v = [&](const char* c, int tipo) { return q->FieldByName(std::string(c) + "_" + std::to_string(tipo))->AsCurrency(); };
        auto r = comTipo(Declaracao.RegistroE310(), "E310");
        r.SetMovimento("1");
        r.SetSaldoAnteriorDIFAL(v("SALDO_ANTERIOR", 1));
        r.SetDebitosDIFAL(v("TOTAL_DEBITOS", 1));
        // E210 keeps AJUSTES_DEBITO in a field of its own, but here the three columns share one:
        // 10.00, 20.00 and 30.00 are declared as 60.00. The credits below follow the same pattern.
        r.SetOutrosDebitosDIFAL(v("AJUSTES_DEBITO", 1) + v("ESTORNOS_CREDITO", 1) + v("TOTAL_AJUSTES_DEBITO", 1));
        r.SetCreditosDIFAL(v("TOTAL_CREDITOS", 1));
        r.SetOutrosCreditosDIFAL(v("AJUSTES_CREDITO", 1) + v("ESTORNOS_DEBITO", 1) + v("TOTAL_AJUSTES_CREDITO", 1));
        r.SetSaldoApuradoDIFAL(v("SALDO_APURADO", 1));
        r.SetDeducoesDIFAL(v("TOTAL_DEDUCOES", 1));
        r.SetValorICMSDIFAL(v("SALDO_APURADO", 1) - v("TOTAL_DEDUCOES", 1));
        r.SetSaldoFinalDIFAL(v("SALDO_FINAL", 1));
        r.SetExtraApuracaoDIFAL(v("DEBITOS_ESPECIAIS", 1));
        r.SetSaldoAnteriorFCP(v("SALDO_ANTERIOR", 2));
        r.SetDebitosFCP(v("TOTAL_DEBITOS", 2));
        r.SetOutrosDebitosFCP(v("AJUSTES_DEBITO", 2) + v("ESTORNOS_CREDITO", 2) + v("TOTAL_AJUSTES_DEBITO", 2));
        r.SetCreditosFCP(v("TOTAL_CREDITOS", 2));
        r.SetOutrosCreditosFCP(v("AJUSTES_CREDITO", 2) + v("ESTORNOS_DEBITO", 2) + v("TOTAL_AJUSTES_CREDITO", 2));
        r.SetSaldoApuradoFCP(v("SALDO_APURADO", 2));
        r.SetDeducoesFCP(v("TOTAL_DEDUCOES", 2));
        r.SetValorICMSFCP(v("SALDO_APURADO", 2) - v("TOTAL_DEDUCOES", 2));
        r.SetSaldoFinalFCP(v("SALDO_FINAL", 2));
        r.SetExtraApuracaoFCP(v("DEBITOS_ESPECIAIS", 2));
        // Grouping by state lost the assessments' IDs, which the adjustments and obligations are
        // stored under. Ordering by type makes the DIFAL details come out before those of FCP.
        auto ids = Consulta("select ID, TIPO_APURACAO from APURACAO_ICMS where DATA_INICIAL = :DATA_INICIAL and "
                            "DATA_FINAL = :DATA_FINAL and UF = :UF and TIPO_APURACAO in (1, 2) order by TIPO_APURACAO, "
                            "ID");
        ids->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
        ids->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
        ids->ParamByName("UF")->SetAsString(uf);
        std::vector<int> apuracoes;
        // The adjustments are checked type by type and need the IDs apart, while the obligations
        // and the details use the whole list in apuracoes.
        std::map<int, std::vector<int>> porTipo;
        for (ids->ExecQuery(); !ids->Eof(); ids->Next()) {
            apuracoes.push_back(ids->Fields(0)->AsInteger());
            porTipo[ids->Fields(1)->AsInteger()].push_back(ids->Fields(0)->AsInteger());
        }
        // Each of the state's two assessments against its own adjustments.
        for (int tipo : {1, 2}) {
            const bool difal = tipo == 1;
            // For a state with just one of the two types, porTipo creates an empty list for the
            // other. Its adjustments then sum to zero, matching the zeros the query gives for the
            // absent type.
            ExigirAjustes(porTipo[tipo], "E311", "E310 de " + uf,
                          {{difal ? "VL_OUT_DEB_DIFAL" : "VL_OUT_DEB_FCP", "outros débitos e estornos de créditos",
                        {"ESTORNOS_CREDITO", "TOTAL_AJUSTES_DEBITO"},
                            v("AJUSTES_DEBITO", tipo) + v("ESTORNOS_CREDITO", tipo) + v("TOTAL_AJUSTES_DEBITO", tipo)},
                           {difal ? "VL_OUT_CRED_DIFAL" : "VL_OUT_CRED_FCP", "outros créditos e estornos de débitos",
                        {"ESTORNOS_DEBITO", "TOTAL_AJUSTES_CREDITO"},
                            v("AJUSTES_CREDITO", tipo) + v("ESTORNOS_DEBITO", tipo) + v("TOTAL_AJUSTES_CREDITO", tipo)},
                           {difal ? "VL_DEDUCOES_DIFAL" : "VL_DEDUCOES_FCP", "deduções", {"TOTAL_DEDUCOES"}, v("TOTAL_DEDUCOES", tipo)}},
                          difal ? "do ICMS Diferencial de Alíquota" : "do ICMS FCP");
        }
        // The obligations are checked for the two types together: 300.00 of DIFAL and 40.00 of FCP
        // ask for 340.00 over both assessments, however the obligations are divided between them.
        Currency recolher;
        for (int tipo : {1, 2})
            recolher += v("SALDO_APURADO", tipo) - v("TOTAL_DEDUCOES", tipo) + v("DEBITOS_ESPECIAIS", tipo);
        ExigirObrigacoes(apuracoes, "E316", "E310 de " + uf, recolher, "do ICMS Diferencial de Alíquota e FCP");
        r.Gravar();
        // Runs after the E310 is saved, so that the details of both assessments come under it.
        for (int id : apuracoes) GerarAjustesObrigacoesICMS(Declaracao, id, '3');
        Avancar();
    }
}

// ---- IPI ---------------------------------------------------------------------------

void TDMSPED::GerarRegistrosE500(TDeclaracaoSPED& Declaracao) {
    // For each IPI assessment the order is E500, its E510 by CFOP and CST, the E520 with the
    // totals and then the E530 adjustments, which belong to that E520. The period must match
    // exactly, as with ICMS; without an assessment nothing is written.
    Progredir("Processando registros E500: Apuração do IPI", 0);
    auto q = Consulta("select ID, SALDO_ANTERIOR, TOTAL_DEBITOS, TOTAL_CREDITOS, OUTROS_DEBITOS, OUTROS_CREDITOS, "
                      "SALDO_FINAL from APURACAO_IPI where DATA_INICIAL = :DATA_INICIAL and DATA_FINAL = :DATA_FINAL "
                      "order by ID");
    q->ParamByName("DATA_INICIAL")->SetAsDate(FDataInicial);
    q->ParamByName("DATA_FINAL")->SetAsDate(FDataFinal);
    q->ExecQuery();
    if (FProgresso) Progredir("Processando registros E500: Apuração do IPI", q->RecordCount());
    for (; !q->Eof(); q->Next()) {
        const int id = q->FieldByName("ID")->AsInteger();
        auto e500 = comTipo(Declaracao.RegistroE500(), "E500");
        e500.SetPeriodo("0");
        e500.SetDataInicial(FDataInicial);
        e500.SetDataFinal(FDataFinal);
        e500.Gravar();
        auto det = Consulta("select CFOP, CST, VALOR_CONTABIL, BASE_CALCULO, VALOR_IPI from APURACAO_IPI_DET where ID = "
                            ":ID order by CFOP, CST");
        det->ParamByName("ID")->SetAsInteger(id);
        // An assessment with no detail rows gets no E510 and goes straight on to its E520.
        for (det->ExecQuery(); !det->Eof(); det->Next()) {
            auto r = comTipo(Declaracao.RegistroE510(), "E510");
            r.SetCFOP(Texto(*det, "CFOP"));
            sped::SeHouver(r, &TRegistroE510::SetCST, Trim(Texto(*det, "CST")));
            r.SetValorContabil(M(*det, "VALOR_CONTABIL"));
            r.SetBaseCalculo(M(*det, "BASE_CALCULO"));
            r.SetValorIPI(M(*det, "VALOR_IPI"));
            r.Gravar();
        }
        // The sign runs opposite to the balance worked out for E110: here a positive value is a
        // credit to carry forward and a negative one is tax to pay. 75.00 is declared as a final
        // balance of 75.00 with nothing due, and -120.00 as a zero balance with 120.00 due.
        const Currency saldo = M(*q, "SALDO_FINAL");
        auto e520 = comTipo(Declaracao.RegistroE520(), "E520");
        e520.SetSaldoAnterior(M(*q, "SALDO_ANTERIOR"));
        e520.SetDebitos(M(*q, "TOTAL_DEBITOS"));
        e520.SetCreditos(M(*q, "TOTAL_CREDITOS"));
        e520.SetOutrosDebitos(M(*q, "OUTROS_DEBITOS"));
        e520.SetOutrosCreditos(M(*q, "OUTROS_CREDITOS"));
        e520.SetSaldoFinal(saldo > Currency() ? saldo : Currency());
        e520.SetValorARecolher(saldo < Currency() ? -saldo : Currency());
        e520.Gravar();
        auto ajustes = Consulta("select TIPO, VALOR, COD_AJUSTE, ORIGEM_DOC, NUMERO_DOC, DESCRICAO from AJUSTES_IPI "
                                "where ID = :ID order by ITEM");
        // The adjustments are listed as stored and are not added up against OUTROS_DEBITOS and
        // OUTROS_CREDITOS of the E520 just written.
        ajustes->ParamByName("ID")->SetAsInteger(id);
        for (ajustes->ExecQuery(); !ajustes->Eof(); ajustes->Next()) {
            auto r = comTipo(Declaracao.RegistroE530(), "E530");
            r.SetTipoAjuste(Texto(*ajustes, "TIPO"));
            r.SetValor(M(*ajustes, "VALOR"));
            r.SetCodAjuste(Trim(Texto(*ajustes, "COD_AJUSTE")));
            r.SetOrigemDocumento(Texto(*ajustes, "ORIGEM_DOC"));
            r.SetNumero(Texto(*ajustes, "NUMERO_DOC"));
            r.SetDescricaoResumida(Texto(*ajustes, "DESCRICAO"));
            r.Gravar();
        }
        Avancar();
    }
}

}  // namespace quarv
