// The NFC-e document of a counter sale, from its fiscal note only: the
// issuing module builds it from the note, and the point of sale adds its own
// parts (application, additional information with the caller's lines and
// the approximate taxes, the generic NCM, the offline justification).
#include <cmath>

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "pos/nfce/NFCeDados.h"
#include "registers/IBPTDados.h"
#include "schema/Esquema.h"

namespace quarv::pdv {

using rtl::Currency;

namespace {

// Empty parts are dropped before the separator is added, so no leading or doubled ";" appears:
// "A", then "", then "B" gives "A;B".
void Juntar(std::string& texto, const std::string& parte) {
    if (parte.empty()) return;
    if (!texto.empty()) texto += ";";
    texto += parte;
}

// What the items of the note add to the approximate taxes.
struct TSomasTributos {
    // Carga takes in each row of the items query, while the other sums take only rows whose code
    // the IBPT lookup finds. Produtos plus Servicos can therefore be lower than the note's net
    // value.
    Currency Carga, Produtos, Servicos, Federal, Estadual, Municipal;
    bool TemServicos = false;
};

}  // namespace

const char* const JustificativaContingenciaAutomatica = "Contingência automática por problemas técnicos";

// Works on the issuing module's model in place: GerarNFCe fills it, the steps here change it, and
// GerarNFe turns it into XML, so any new change to the model must come before that last call. A
// folder failure or an empty list of notes returns normally without a document; a missing note or
// missing payment raises.
void TDMNFCe::GerarNFCeXML(int IDNotaFiscal, const std::vector<std::string>& Mensagem) {
    // 1. Folders.
    try {
        VerificarDiretorios();
        TIntegracaoSIEG::ValidarDiretorios();
    } catch (const std::exception& e) {
        ui::MessageDlg("Erro no acesso aos diretórios de destino de arquivos\r" + std::string(e.what()), ui::mtError,
                       ui::mbOK);
        return;
    }
    // An item without NCM takes the generic one; unless that is valid the
    // NFC-e is issued offline.
    db::TIBQuery q(FBanco);
    q.OwnTransaction(std::make_unique<db::TIBTransaction>(FBanco));
    db::TTransactionGuard leitura(*q.Transaction());
    // RDB$DATABASE holds a single row, so the two counts come back as one number. Null, empty and
    // blank codes count alike: two products and one service without NCM give N = 3.
    q.SQL().SetText(
        "select (select count(*) from ITENS_NOTAFISCAL where ID_NOTAFISCAL = :ID and coalesce(trim(CLASS_FISCAL), "
        "'') = '') + (select count(*) from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = :ID and coalesce(trim(NCM), '') "
        "= '') N from RDB$DATABASE");
    q.ParamByName("ID")->SetAsInteger(IDNotaFiscal);
    q.Open();
    const bool semNCM = q.FieldByName("N")->AsInteger() > 0;
    q.Close();

    // 2-3. The issuing module builds the document from the note.
    TDMNotasFiscais& dm = *FNotas;
    // This also positions the module on the note; DADOS_ADICIONAIS is read from the same record
    // further down, so nothing in between may move it.
    if (!dm.Localizar("ID_NOTAFISCAL", std::to_string(IDNotaFiscal)))
        throw rtl::Exception(rtl::Format("Nota fiscal %d não localizada", {IDNotaFiscal}));
    // The argument is true only when some item lacks its NCM and the generic one is not valid; a
    // single such item is enough.
    dm.GerarNFCe(semNCM && !FNCMGenericoEValido);
    TREZoNFe& comp = NFE();
    if (comp.NotasFiscais().Count() == 0) return;
    TNFe& nfe = comp.NotasFiscais()[0].NFe();
    // The authority's layout requires the payment group: a note whose sale
    // recorded no payment is refused here, never sent (nor kept waiting)
    // without it.
    if (nfe.pag.Count() == 0)
        throw rtl::Exception(rtl::Format("A NFC-e da nota fiscal %d não tem pagamentos (grupo pag): a venda foi gravada "
                                         "sem o pagamento.",
                                         {IDNotaFiscal}));
    nfe.Ide.verProc = "PDVQUARV " + VersaoPrograma();
    // A blank justification also replaces whatever dhCont held. A note that brings its own reason
    // keeps its moment, unless that is zero or less.
    if (nfe.Ide.tpEmis == teOffLine && rtl::Trim(nfe.Ide.xJust).empty()) {
        // An offline document must carry its reason and moment.
        nfe.Ide.xJust = JustificativaContingenciaAutomatica;
        nfe.Ide.dhCont = dm.AgoraDoDocumento();
    } else if (nfe.Ide.tpEmis == teOffLine && nfe.Ide.dhCont <= 0) {
        nfe.Ide.dhCont = dm.AgoraDoDocumento();
    }

    // Items: generic NCM, tax burden and IBPT sums.
    TSomasTributos s;
    const int origemTributos = static_cast<int>(FParametros->GetOrigemTributos());
    // The constant first column puts products before services, then orders by ITEM. Rows are
    // matched to Det by position alone, so this order has to agree with the one in which the
    // document was built.
    q.SQL().SetText(
        "select 0 SERVICO, i.ITEM, i.CLASS_FISCAL NCM, i.EX_IPI, i.ICMS_CST, i.VALOR_TOTAL, i.VALOR_DESCONTO, "
        "i.CARGA_TRIBUTARIA, p.TIPO, p.NBS, p.LST from ITENS_NOTAFISCAL i left join PRODUTOS p on (p.CODIGO = "
        "i.COD_ITEM) where i.ID_NOTAFISCAL = :ID "
        "union all select 1, s.ITEM, s.NCM, '', '', s.VALOR_TOTAL, s.VALOR_DESCONTO, s.CARGA_TRIBUTARIA, 9, s.NBS, "
        "cast(s.TIPO_SERVICO as varchar(10)) from SERVICOS_NOTAFISCAL s where s.ID_NOTAFISCAL = :ID order by 1, 2");
    q.ParamByName("ID")->SetAsInteger(IDNotaFiscal);
    q.Open();
    int k = 0;
    // The counter advances in the loop header, so a row left early by "continue" still keeps the
    // next rows aligned with Det.
    for (q.First(); !q.Eof(); q.Next(), ++k) {
        const bool servico = q.FieldByName("SERVICO")->AsInteger() == 1;
        if (servico) s.TemServicos = true;
        const Currency liquido = q.FieldByName("VALOR_TOTAL")->AsCurrency() - q.FieldByName("VALOR_DESCONTO")->AsCurrency();
        // The burden is rounded item by item before it is summed, so the total agrees with the
        // items' vTotTrib: 100.00 less 10.00 of discount at 18% adds 16.20.
        const Currency carga = ArredondarNFCe(liquido * (q.FieldByName("CARGA_TRIBUTARIA")->AsFloat() / 100.0));
        s.Carga += carga;
        if (k < nfe.Det.Count()) {
            TDetCollectionItem& det = nfe.Det[k];
            if (rtl::Trim(det.Prod.NCM).empty()) det.Prod.NCM = FNCMGenerico;
            det.Imposto.vTotTrib = carga;
        }
        // A product of TIPO 9 takes the service path too, both for the lookup and for the sum it
        // enters.
        const bool tipoServico = servico || q.FieldByName("TIPO")->AsInteger() == 9;
        const std::string ex = servico ? std::string() : rtl::Trim(q.FieldByName("EX_IPI")->AsString());
        const std::string nbs = rtl::Trim(q.FieldByName("NBS")->AsString());
        const TIBPTaxRegistro* r = nullptr;
        if (tipoServico)
            r = !nbs.empty() ? DMIbpt().Procurar(nbs, ex, tabNBS, false, true)
                             : DMIbpt().Procurar(rtl::Format("%4.4d", {rtl::StrToIntDef(rtl::Trim(q.FieldByName("LST")->AsString()), 0)}),
                                                 ex, tabServicos, false, true);
        else
            r = DMIbpt().Procurar(rtl::Trim(q.FieldByName("NCM")->AsString()), ex, tabNCM, false, true);
        // A code not in the table leaves the IBPT sums alone, but the row's burden is already in
        // Carga and in its Det entry.
        if (!r) continue;
        if (tipoServico) s.Servicos += liquido;
        else s.Produtos += liquido;
        const std::string cst = rtl::Trim(q.FieldByName("ICMS_CST")->AsString());
        // The first CST digit is the origin of the goods: "060" takes the national federal rate,
        // "160" the imported one. A product with a blank CST takes the imported rate, and a
        // service the national one.
        const bool nacional = servico || (!cst.empty() && std::string("0345").find(cst[0]) != std::string::npos);
        // The rates are percentages of the net value: 200.00 at 13.45 adds 26.90.
        s.Federal += liquido * ((nacional ? r->FederalNacional : r->FederalImportado) / 100.0);
        s.Estadual += liquido * (r->Estadual / 100.0);
        s.Municipal += liquido * (r->Municipal / 100.0);
    }
    q.Close();
    leitura.Commit();
    nfe.Total.ICMSTot.vTotTrib = s.Carga;

    // Additional information: the note's text, the caller's lines, the
    // approximate taxes.
    std::string inf = rtl::StringReplace(rtl::Trim(dm.TabelaPrincipal.FieldByName("DADOS_ADICIONAIS")->AsString()),
                                         "\r\n", ";", rtl::rfReplaceAll);
    for (const std::string& linha : Mensagem) Juntar(inf, linha);
    // Without any burden no tax text is added, even for origin 2, whose text is built from the
    // IBPT sums. Origins other than 1 and 2 add none either.
    if (s.Carga > Currency()) {
        if (origemTributos == 1) {
            if (rtl::StrToIntDef(Configuracao("nfe.mostrar_total_tributos", "1"), 0) != 0)
                Juntar(inf, rtl::Format(Configuracao("nfe.mensagem_total_tributos",
                                                     "Valor aproximado total de tributos: R$ %2.2f"),
                                        {s.Carga.ToDouble()}));
        } else if (origemTributos == 2 && LerConfiguracaoBool("nfe.mostrar_total_tributos", true, true, FBanco)) {
            const int tipo = LerConfiguracaoInt("nfe.tipo_mensagem_ibpt.65", 0, true, FBanco);
            const bool zerados = LerConfiguracaoBool("nfe.mostrar_zerados_mensagem_ibpt", false, true, FBanco);
            TIBPTaxRamoComercial ramo = quarv::rcIndustria;
            // A service row in the note turns commerce or industry into the combined branch: 'V'
            // is rcComercio for products alone and rcConjugado once TemServicos is set.
            switch (FParametros->GetRamoComercial()) {
                case 'A':
                case 'V': ramo = s.TemServicos ? quarv::rcConjugado : quarv::rcComercio; break;
                case 'O': ramo = quarv::rcConjugado; break;
                case 'I': ramo = s.TemServicos ? quarv::rcConjugado : quarv::rcIndustria; break;
                case 'S': ramo = quarv::rcServicos; break;
                default: ramo = quarv::rcIndustria;
            }
            auto linhas = DMIbpt().TextoInformativo(s.Produtos, s.Servicos, s.Federal, s.Estadual, s.Municipal,
                                                    tipo == 1 ? quarv::ttiDetalhado : quarv::ttiSimplificado, ramo, zerados);
            std::string texto;
            // No break follows the last line, so the replacement below leaves ";" only between
            // lines.
            for (int i = 0; i < linhas->Count(); ++i) texto += linhas->Strings(i) + (i + 1 < linhas->Count() ? "\r\n" : "");
            Juntar(inf, rtl::StringReplace(rtl::Trim(texto), "\r\n", ";", rtl::rfReplaceAll));
        }
    }
    nfe.InfAdic.infCpl = inf;

    // Last step: the XML from the model.
    comp.NotasFiscais().GerarNFe();
}

}  // namespace quarv::pdv
