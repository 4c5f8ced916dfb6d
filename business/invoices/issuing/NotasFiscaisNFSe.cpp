// The NFS-e of a service note (models "3E" and "3R"): the RPS built from the
// note's header and service rows into the NFS-e component, its sending and
// the answer recorded on the note, the queries of the NFS-e and of the RPS,
// the cancellation, and the print road (send when needed, vault, e-mail,
// DANFSe).
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>

#include "business/invoices/issuing/CamposNota.h"
#include "business/invoices/issuing/IntegracaoSIEG.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "business/invoices/issuing/CarregamentoNFSe.h"
#include "business/invoices/issuing/DocumentosFiscais.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/FuncoesEmissao.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConversao.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/printouts/ImpressaoDANFSEDados.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "registers/CidadesDados.h"
#include "registers/IBPTDados.h"

namespace quarv {

using db::TDataSet;
using rtl::Currency;

namespace {

// Drops the blanks at both ends, so a field padded with blanks tests as empty. textoCampo below
// returns the text exactly as the dataset gives it, for values that go on unchanged.
std::string aparadoCampo(TDataSet& d, const char* c) { return rtl::Trim(d.FieldByName(c)->AsString()); }
std::string textoCampo(TDataSet& d, const char* c) { return d.FieldByName(c)->AsString(); }

// The numeric code a note keyed as the NF-e is carries, drawn once and kept
// beside the note's model, series and number, so that a note sent again
// carries the same key.
int codigoNumericoNota(db::TIBDatabase* bd, const std::string& modelo, const std::string& serie, int numero) {
    // Inserts a candidate code only when the note has none, then reads the row back. The value
    // returned is therefore the stored one: on a second call the fresh draw is thrown away and the
    // first code comes back.
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        int codigo;
        // Draws again until the code is above zero, which keeps a real code distinct from the 0
        // returned at the end when no row is found.
        do codigo = GerarCodigoAleatorio(numero, 8);
        while (codigo <= 0);
        // RDB$DATABASE is Firebird's one-row system table, so this select yields one row, or none
        // when the key is already there. Running it twice for a note adds no second row.
        q.SQL().SetText(
            "insert into NFE_CODIGO (MODELO, SERIE, NUMERO, CODIGO) select :MODELO, :SERIE, :NUMERO, :CODIGO from "
            "RDB$DATABASE where not exists (select 1 from NFE_CODIGO where MODELO = :MODELO and SERIE = :SERIE and "
            "NUMERO = :NUMERO)");
        q.ParamByName("MODELO")->SetAsString(modelo);
        q.ParamByName("SERIE")->SetAsString(serie);
        q.ParamByName("NUMERO")->SetAsInteger(numero);
        q.ParamByName("CODIGO")->SetAsInteger(codigo);
        q.ExecQuery();
        q.Close();
        // The read follows the insert in the same block, so it finds either the row just written
        // or the one that stopped the insert.
        q.SQL().SetText("select CODIGO from NFE_CODIGO where MODELO = :MODELO and SERIE = :SERIE and NUMERO = :NUMERO");
        q.ParamByName("MODELO")->SetAsString(modelo);
        q.ParamByName("SERIE")->SetAsString(serie);
        q.ParamByName("NUMERO")->SetAsInteger(numero);
        q.ExecQuery();
        return q.Eof() ? 0 : q.FieldByName("CODIGO")->AsInteger();
    });
}

// Puts the separator between two texts that both have content, never at an edge: "A" and "B" with
// ";" give "A;B", while an empty side gives the other side alone. Callers can thus build a list by
// feeding the result back in.
std::string juntar(const std::string& a, const std::string& sep, const std::string& b) {
    if (b.empty()) return a;
    return a.empty() ? b : a + sep + b;
}

// The error text of a failed operation as the log takes it: line feeds
// become blanks, carriage returns " / ".
std::string textoLog(std::string t) {
    // The line feeds go first, then the carriage returns, so "a\r\nb" ends as "a /  b" and the log
    // entry stays on one line.
    t = rtl::StringReplace(t, "\n", " ", rtl::rfReplaceAll);
    return rtl::StringReplace(t, "\r", " / ", rtl::rfReplaceAll);
}

// An empty text stays empty, which lets callers go on testing it for a missing document. A text
// that already opens with "<?xml" keeps its own declaration, so calling this twice adds nothing.
std::string comXmlDeclaracao(const std::string& xml) {
    if (xml.empty() || xml.rfind("<?xml", 0) == 0) return xml;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml;
}

// An empty collection writes nothing, not even its title. The dashes go before the second and
// later events, so a single event has none.
void linhasEventos(rtl::TStringList& l, const char* titulo, const nfse::TNFSeEventoCollection& c) {
    if (c.Count() == 0) return;
    l.Add(" ");
    l.Add(titulo);
    for (int i = 0; i < c.Count(); ++i) {
        if (i > 0) l.Add("---------");
        l.Add("Código...: " + c[i].Codigo);
        l.Add("Mensagem.: " + c[i].Descricao);
        l.Add("Correção.: " + c[i].Correcao);
    }
}

// The gate of the print road: a note of another model is left alone there.
bool modeloServico(const std::string& m) { return m == "3E" || m == "3R"; }

}  // namespace

// ---- The answer as text ------------------------------------------------------------------

std::string TextoRespostaNFSe(const nfse::TNFSeWebserviceResponse& r) {
    using namespace nfse;
    // The branches test the response's real type and the first match wins. A type that matches
    // none of them gets no method line, but still gets the result, errors and alerts below, which
    // are common to the base class.
    rtl::TStringList l;
    if (auto* e = dynamic_cast<const TNFSeEmiteResponse*>(&r)) {
        l.Add("Método: " + ModoEnvioToStr(e->ModoEnvio));
        l.Add("Lote: " + r.NumeroLote);
        // (an answer that gives no date shows none, not the zero date)
        l.Add("Data: " + (r.Data > 0 ? rtl::FormatDateTime("dd/mm/yyyy", r.Data) : std::string()));
        l.Add("Protocolo: " + r.Protocolo);
    } else if (dynamic_cast<const TNFSeSubstituiNFSeResponse*>(&r)) {
        l.Add("Método: Substituir NFSe");
    } else if (dynamic_cast<const TNFSeConsultaSituacaoResponse*>(&r)) {
        l.Add("Método: Consultar a Situacao");
        l.Add("Lote: " + r.NumeroLote);
        l.Add("Protocolo: " + r.Protocolo);
        l.Add("Situação: " + r.Situacao);
    } else if (dynamic_cast<const TNFSeConsultaLoteRpsResponse*>(&r)) {
        l.Add("Método: Consultar o Lote de Rps");
        l.Add("Lote: " + r.NumeroLote);
        l.Add("Protocolo: " + r.Protocolo);
        l.Add("Situação: " + r.Situacao);
    } else if (auto* p = dynamic_cast<const TNFSeConsultaNFSeporRpsResponse*>(&r)) {
        l.Add("Método: Consultar NFSe Por Rps");
        l.Add("Número do RPS: " + p->NumeroRps);
        l.Add("Série do RPS: " + p->SerieRps);
    } else if (auto* c = dynamic_cast<const TNFSeConsultaNFSeResponse*>(&r)) {
        l.Add("Método: " + ServicoNFSeToStr(c->Metodo));
    } else if (auto* k = dynamic_cast<const TNFSeCancelaNFSeResponse*>(&r)) {
        l.Add("Método: Cancelar NFSe");
        // The cancellation request and its return are pointers that may be null. The number,
        // series and situation then come from the members of the response itself.
        l.Add("Numero da NFSe: " + (k->InfCancelamento ? k->InfCancelamento->NumeroNFSe : r.NumeroNota));
        l.Add("Série da NFSe: " + (k->InfCancelamento ? k->InfCancelamento->SerieNFSe : r.SerieNota));
        l.Add(" ");
        l.Add("Situação: " + (k->RetCancelamento ? k->RetCancelamento->Situacao : r.Situacao));
    }
    l.Add(std::string("Sucesso: ") + (r.Sucesso ? "OK" : "FALHA"));
    linhasEventos(l, "Erros:", r.Erros);
    linhasEventos(l, "Alertas:", r.Alertas);
    std::string t;
    // CRLF goes between lines and not after the last, so the text can be shown or joined to
    // another as it is.
    for (int i = 0; i < l.Count(); ++i) t += (i ? "\r\n" : "") + l[i];
    return t;
}

// Turns an answer into control flow: a refusal becomes an exception carrying the whole text, which
// the callers' catch blocks log and show, while alerts alone are shown here and the caller
// continues. Code placed after a call to it runs only for an accepted answer.
void DescreverRespostaNFSe(const nfse::TNFSeWebserviceResponse& r) {
    const std::string t = TextoRespostaNFSe(r);
    // Listed errors count as a refusal even when the answer claims success.
    if (!r.Sucesso || r.Erros.Count() > 0) throw rtl::Exception(t);
    if (r.Alertas.Count() > 0) ui::MessageDlg(t, ui::mtInformation, ui::mbOK);
}

// ---- Building the RPS --------------------------------------------------------------------

void TDMNotasFiscais::ConfigurarArquivosNFSe() {
    // Runs at each GerarNFSe, so a folder setting changed in the parameters takes effect at the
    // next RPS without the component being created again.
    TParametros par(FBancoDados);
    nfse::TArquivosConfNFSe& arq = FNFSe->Configuracoes().Arquivos();
    arq.Salvar = par.GetSalvarNFSe();
    // The list belongs to the component and outlives this call. Without the clear, each run would
    // add the CNPJ and date entries once more. The CNPJ is added before the date, and the list
    // keeps that order.
    arq.OrdenacaoPath.Clear();
    arq.SepararPorCNPJ = par.GetSepararCNPJNFSe();
    if (arq.SepararPorCNPJ) arq.OrdenacaoPath.Add(opCNPJ);
    if (par.GetPastaMensalNFSe()) {
        arq.SetSepararPorMes(true);
        arq.OrdenacaoPath.Add(opData);
    } else {
        arq.SetSepararPorMes(false);
    }
    arq.EmissaoPathNFSe = true;
    arq.PathGer = ExpandirCaminho(par.GetPathGerNFSe());
    arq.PathRPS = ExpandirCaminho(par.GetPathRPSNFSe());
    arq.PathNFSe = ExpandirCaminho(par.GetPathNFSe());
    arq.SetPathSalvar(ExpandirCaminho(par.GetPathSalvarNFSe()));
    // With saving turned off the paths are set all the same, but no folder is created.
    if (!arq.Salvar) return;
    for (const std::string& pasta : {arq.PathGer, arq.PathRPS, arq.PathNFSe, arq.PathSalvar()}) CriarPastaGravavel(pasta);
}

// All the service rows must share one list code, since the RPS carries a single one in its header.
// Agili skips the check and gets an empty code, as does a note without service rows.
std::string TDMNotasFiscais::ItemListaServico() {
    // A marker for "no code read yet"; it is turned into an empty text on return and never leaves
    // the method.
    std::string codigo = "XX.XX";
    if (FNFSe->Configuracoes().Geral().Provedor != nfse::proAgili) {
        const std::string mascara = MascaraVersaoDF();
        bool primeiro = true;
        PercorrerLinhas(dstServicos, [&] {
            // The service type is padded to four digits before the mask is applied, so 107 becomes
            // "0107" and 1401 stays "1401".
            const std::string c =
                ui::FormatMaskText(mascara, rtl::Format("%.4d", {dstServicos.FieldByName("TIPO_SERVICO")->AsInteger()}));
            // The first row has nothing to be compared with but the marker, so the comparison
            // starts at the second.
            if (!primeiro && !rtl::SameText(c, codigo))
                throw rtl::Exception("Código de Lista de Serviço (LST) dos itens não coincidem");
            codigo = c;
            primeiro = false;
        });
    }
    return codigo == "XX.XX" ? std::string() : codigo;
}

// A code set in the configuration wins and the rows are not read. Otherwise the code comes from
// the service rows, which must agree, because the RPS has place for one.
std::string TDMNotasFiscais::CodigoCNAE() {
    std::string cnae;
    LerConfiguracao("nfse.codigo_cnae", "", true, cnae, FBancoDados);
    if (!rtl::Trim(cnae).empty()) return cnae;
    // A configured text of blanks gets this far. It must be emptied, or the first row's code would
    // be compared with the blanks and refused as different.
    cnae.clear();
    PercorrerLinhas(dstServicos, [&] {
        const std::string c = textoCampo(dstServicos, "CNAE_LST");
        if (cnae.empty() || rtl::SameText(cnae, c)) cnae = c;
        else if (!rtl::Trim(c).empty() || !cnae.empty()) throw rtl::Exception("CNAE dos itens não coincidem");
    });
    return cnae;
}

// Builds, inside the component, the single RPS that EnviarNFSe sends and ConsultarRPS asks about,
// so it must run before either. The steps depend on their order: the retention flag feeds the net
// value, the incidence city found in step 7 feeds step 12, and the sums of step 8 feed step 13. A
// failed check leaves by exception, with nothing sent.
void TDMNotasFiscais::GerarNFSe() {
    TDataSet& N = TabelaPrincipal;
    db::TIBDatabase* bd = FBancoDados;
    TParametros par(bd);
    // 1. Folders of the component and of the vault.
    ConfigurarArquivosNFSe();
    TIntegracaoSIEG::ValidarDiretorios();
    // 2. The approximate-tax warning.
    const int origemTributos = static_cast<int>(par.GetOrigemTributos());
    if (origemTributos == 0 && !AvisoTributosAceito()) return;

    nfse::TREZoNFSeX& comp = *FNFSe;
    const nfse::TnfseProvedor provedor = comp.Configuracoes().Geral().Provedor;
    // 3. One RPS.
    comp.NotasFiscais().Clear();
    // A reference to the note held by the component's list: what is written to x is already in
    // place for sending, with no copy back. It must not be used after the list is cleared.
    nfse::TNFSe& x = comp.NotasFiscais().New().NFSe();
    const int64_t numero = N.FieldByName("NUMERO")->AsLargeInt();
    // The batch holds this one RPS, so the note's number serves as batch number too. EnviarNFSe
    // passes the same number to the component.
    x.NumeroLote = std::to_string(numero);
    // 4. Identification and dates.
    x.IdentificacaoRps.Numero = std::to_string(numero);
    x.IdentificacaoRps.Serie = aparadoCampo(N, "SERIE");
    x.IdentificacaoRps.Tipo = nfse::trRPS;
    // A date-time holds the day in its whole part and the time in its fraction. The day is taken
    // from one field and the time from the other: DATAEMISSAO 45000.75 with HORAEMISSAO 0.5 gives
    // 45000.5, noon of that day.
    const rtl::TDateTime emissao = std::floor(N.FieldByName("DATAEMISSAO")->AsDateTime());
    const rtl::TDateTime hora = N.FieldByName("HORAEMISSAO")->AsDateTime();
    // The note keeps the clock of the company's state (the DPS writes its
    // offset; the older layouts that clock alone).
    x.DataEmissao = emissao + (hora - std::floor(hora));
    x.DataEmissaoRps = x.DataEmissao;
    x.Competencia = std::floor(N.FieldByName("DATASAIDA")->AsDateTime());
    // A note without an exit date takes its issue day as the competence.
    if (x.Competencia <= 0) x.Competencia = emissao;
    x.verAplic = "QUARVERP";
    // Infisc's layouts key the note as the NF-e does, by the note's model,
    // series and number and a numeric code of its own.
    if (provedor == nfse::proInfisc) {
        x.ModeloNFSe = aparadoCampo(N, "MODELO");
        x.SeriePrestacao = x.IdentificacaoRps.Serie;
        x.Numero = x.IdentificacaoRps.Numero;
        x.cNFSe = codigoNumericoNota(bd, aparadoCampo(N, "MODELO"), aparadoCampo(N, "SERIE"), static_cast<int>(numero));
    }
    x.tpEmit = nfse::tePrestador;
    // 5. Nature, regime and options.
    // (the parameters window keeps the position of the nature in its list,
    // which is the code only up to 15: "17 - ..." is kept as 16)
    const int natureza = rtl::StrToIntDef(rtl::Trim(par.GetNFSeNaturezaOperacao()), -1);
    // A text that is not a number arrives as -1, and a position at or past noNenhum has no nature
    // of its own. Both fall back to no1, so no value outside the enumeration is cast.
    x.NaturezaOperacao =
        natureza >= 0 && natureza < nfse::noNenhum ? static_cast<nfse::TnfseNaturezaOperacao>(natureza) : nfse::no1;
    // An unset or non-numeric regime arrives as -1 and becomes retNenhum.
    const int regime = rtl::StrToIntDef(rtl::Trim(par.GetNFSeRegimeEspecialTributacao()), -1);
    x.RegimeEspecialTributacao =
        regime < 0 ? nfse::retNenhum : static_cast<nfse::TnfseRegimeEspecialTributacao>(regime);
    // One option fills both members that state the Simples Nacional, so the two cannot disagree
    // whichever of them a layout reads.
    const bool optante = par.GetNFSeOptanteSimplesNacional();
    x.OptanteSimplesNacional = optante ? nfse::snSim : nfse::snNao;
    x.OptanteSN = optante ? nfse::osnOptanteMEEPP : nfse::osnNaoOptante;
    x.IncentivadorCultural = par.GetNFSeIncentivadorCultural() ? nfse::snSim : nfse::snNao;
    x.Producao = nfse::snSim;
    x.StatusRps = nfse::srNormal;

    // 6. Values.
    nfse::TValores& v = x.Servico.Valores;
    v.ValorServicos = Moeda(N, "VALOR_TOTAL_SERVICOS");
    v.ValorDeducoes = Currency();
    v.ValorPis = SomarPISServicos();
    v.ValorCofins = SomarCOFINSServicos();
    v.ValorInss = SomarINSSServicos();
    v.ValorIr = SomarIRServicos();
    v.ValorCsll = SomarCSLLServicos();
    // This flag decides IssRetido, tpRetISSQN, ValorIssRetido and ResponsavelRetencao. They must
    // keep following the same flag, or the RPS would say in one place that the ISS is withheld and
    // deny it in another.
    const bool retido = TipoTributacaoISSQNServicos() == 2;
    v.IssRetido = retido ? nfse::stRetencao : nfse::stNormal;
    v.tribMun.tpRetISSQN = retido ? nfse::tri2 : nfse::tri1;
    v.tribMun.tribISSQN = nfse::tis1;
    v.totTrib.indTotTrib = nfse::itt0;
    v.OutrasRetencoes = Currency();
    v.DescontoIncondicionado = Moeda(N, "VALOR_DESCONTO");
    v.DescontoCondicionado = Currency();
    v.BaseCalculo = SomarBaseServicos();
    // A negative setting, which is also the default, leaves the component's own value untouched.
    // The same holds for the taxation below.
    const int operacao = LerConfiguracaoInt("nfse.indice_operacao", -1, true, bd);
    if (operacao >= 0) x.Servico.Operacao = static_cast<nfse::TOperacaoNFSe>(operacao);
    const int tributacao = LerConfiguracaoInt("nfse.indice_tributacao", -1, true, bd);
    if (tributacao >= 0) x.Servico.Tributacao = static_cast<nfse::TTributacao>(tributacao);
    double aliquota = AliquotaISSQNServicos();
    // A 255 is replaced before use, so it does not reach the RPS as a percentage.
    if (aliquota == 255) aliquota = 0;
    // Ginfes gets the rate as a fraction and the others as a percentage: 5 goes as 0.05 to Ginfes
    // and as 5 elsewhere. The national group's pAliq below takes the percentage in both cases.
    v.Aliquota = provedor == nfse::proGinfes ? aliquota / 100 : aliquota;
    v.tribMun.pAliq = aliquota;
    v.ValorIss = SomarISSServicos();
    // Zero when nothing is withheld, which lets the net value below subtract it without a test of
    // its own.
    v.ValorIssRetido = retido ? v.ValorIss : Currency();
    // Only a retained ISS has someone who retains it.
    x.Servico.ResponsavelRetencao = retido ? nfse::rtTomador : nfse::rtNenhum;
    // Services of 1000.00 with PIS 6.50, COFINS 30.00, IR 15.00, CSLL 10.00, an unconditional
    // discount of 100.00 and a withheld ISS of 50.00 leave 788.50. With the ISS not withheld the
    // result is 838.50. ValorIss itself is not in the sum, only its withheld part.
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorPis - v.ValorCofins - v.ValorInss - v.ValorIr - v.ValorCsll -
                         v.OutrasRetencoes - v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;

    // 7. Service codes.
    x.Servico.ItemListaServico = ItemListaServico();
    // The national standard codes the service by six digits (item, sub-item
    // and its first breakdown).
    if (provedor == nfse::proPadraoNacional) {
        // The mask's punctuation is removed first. A code of four digits then gets "01" at the
        // end, so "0107" becomes "010701"; a code of another length goes as it is.
        std::string d = rtl::SomenteNumeros(x.Servico.ItemListaServico);
        if (d.size() == 4) d += "01";
        x.Servico.ItemListaServico = d;
    }
    x.Servico.CodigoCnae = CodigoCNAE();
    LerConfiguracao("nfse.codigo_tributacao_municipio", "", true, x.Servico.CodigoTributacaoMunicipio, bd);
    x.Servico.ExigibilidadeISS = nfse::exiExigivel;
    x.Servico.CodigoPais = 1058;
    // Zero means that no city is known, and step 12 tests for it. It stays so for a note without
    // service rows or a city whose code is not a number.
    x.Servico.MunicipioIncidencia = 0;
    x.Servico.Discriminacao.clear();
    if (!dstServicos.IsEmpty()) {
        // The first row decides the city of incidence for the whole RPS; the other rows' cities
        // are not looked at.
        dstServicos.First();
        x.Servico.MunicipioIncidencia = rtl::StrToIntDef(
            IBGEPaisPorNome(textoCampo(dstServicos, "CIDADE_OCORRENCIA"), textoCampo(dstServicos, "UF_OCORRENCIA"), bd), 0);
    }

    // 8. The service items and the description.
    const bool unificado = EhServicoUnificado();
    // Running sums over the rows. The total of taxes comes from the rows' own values, while the
    // other four are worked out again from the IBPT rates; step 13 uses one set or the other, by
    // the tax source.
    Currency totalTributos, baseIBPT, federal, estadual, municipal;
    // One pass over the rows fills the items, the description and the tax sums together, so a
    // change to the loop can touch all three.
    PercorrerLinhas(dstServicos, [&] {
        TDataSet& S = dstServicos;
        nfse::TItemServicoCollectionItem& i = x.Servico.ItemServico.New();
        const std::string codigo = aparadoCampo(S, "COD_ITEM");
        std::string descricao = aparadoCampo(S, "DESCRICAO");
        // A row with code "A1" and description "Revisão" reads "[A1] Revisão", and "[A1]
        // Revisão;12 meses" once its additional information is joined. The code in brackets goes
        // to the item alone: the description of the whole RPS below uses the plain text.
        if (!codigo.empty()) descricao = rtl::Format("[%s] %s", {codigo, descricao});
        const std::string info = aparadoCampo(S, "INFORMACOES_ADICIONAIS");
        i.Descricao = juntar(descricao, ";", info);
        i.Quantidade = S.FieldByName("QUANTIDADE")->AsFloat();
        i.ValorUnitario = Moeda(S, "VALOR_UNITARIO");
        i.ValorTotal = Moeda(S, "VALOR_TOTAL");
        i.ValorISS = Moeda(S, "VALOR_ISS");
        i.Aliquota = S.FieldByName("ISS")->AsFloat();
        i.BaseCalculo = Moeda(S, "BASE_CALCULO");
        i.DescontoIncondicionado = Moeda(S, "VALOR_DESCONTO");
        i.ValorINSS = Moeda(S, "VALOR_INSS");
        i.ValorIRRF = Moeda(S, "VALOR_IR");
        i.ValorCSLL = Moeda(S, "VALOR_CSLL");
        // The code goes here without padding, so 107 stays "107". The IBPT search further down
        // pads the same field to "0107".
        i.ItemListaServico = std::to_string(S.FieldByName("TIPO_SERVICO")->AsInteger());
        // Infisc's items carry their code in the federal list, as its digits
        // (none when the row has no service type, which the member then names).
        if (provedor == nfse::proInfisc && S.FieldByName("TIPO_SERVICO")->AsInteger() > 0)
            i.CodLCServ = i.ItemListaServico;
        // For a unified service the row's additional information is the description and is
        // assigned, replacing what was there. Otherwise the rows add up, as in "Revisão;12
        // meses;Pintura", with empty parts leaving no stray separator.
        if (unificado)
            x.Servico.Discriminacao =
                rtl::StringReplace(textoCampo(S, "INFORMACOES_ADICIONAIS"), "\r\n", ";", rtl::rfReplaceAll);
        else
            x.Servico.Discriminacao = juntar(juntar(x.Servico.Discriminacao, ";", aparadoCampo(S, "DESCRICAO")), ";", info);
        const Currency tributos = Moeda(S, "VALOR_TRIBUTOS");
        totalTributos += tributos;
        // A row without approximate taxes is not searched for in the IBPT table and adds nothing
        // to the base used there.
        if (tributos > Currency()) {
            const std::string nbs = aparadoCampo(S, "NBS");
            // A row with an NBS code is searched for by it in the NBS table. One without falls
            // back to its four-digit service type in the services table.
            const TIBPTaxRegistro* r =
                nbs.empty() ? DMIbpt().Procurar(rtl::Format("%.4d", {S.FieldByName("TIPO_SERVICO")->AsInteger()}), {},
                                                tabServicos)
                            : DMIbpt().Procurar(nbs, {}, tabNBS);
            // A code that the table lacks is passed over: the row still counts in totalTributos,
            // but in none of the IBPT sums.
            if (r) {
                // The rates are percentages applied to the row's total less its discount. A total
                // of 200.00 with a discount of 20.00 gives a base of 180.00, and a federal rate of
                // 13.45 then adds 24.21.
                const Currency base = Moeda(S, "VALOR_TOTAL") - Moeda(S, "VALOR_DESCONTO");
                baseIBPT += base;
                federal += base * (r->FederalNacional / 100);
                estadual += base * (r->Estadual / 100);
                municipal += base * (r->Municipal / 100);
            }
        }
    });
    // 9. The note's additional data in the description.
    const std::string sep = FConfig.QuebrarLinhasInfAdicionais ? ";" : "-";
    if (FConfig.IncluirDadosAdicionaisDiscriminacao)
        x.Servico.Discriminacao = juntar(
            x.Servico.Discriminacao, ";",
            rtl::StringReplace(textoCampo(N, "DADOS_ADICIONAIS"), "\r\n", ";", rtl::rfReplaceAll));

    // 10. Provider: the company.
    nfse::TDadosPrestador& p = x.Prestador;
    // A CPF/CNPJ as it is: the member refuses by name a CNPJ with letters its
    // layout cannot hold, where its digits alone would be another document.
    p.IdentificacaoPrestador.CpfCnpj = rtl::CaracteresCPFCNPJ(par.GetCNPJCPF());
    p.IdentificacaoPrestador.InscricaoMunicipal = par.GetInscricaoMunicipal();
    p.Endereco.CodigoMunicipio = IBGEPaisPorNome(par.GetCidade(), par.GetUF(), bd);
    p.Endereco.UF = par.GetUF();
    p.Endereco.xMunicipio = par.GetCidade();
    // (Infisc's layouts carry the company's whole address)
    if (provedor == nfse::proInfisc) {
        p.Endereco.Endereco = par.GetLogradouro();
        // A company address without a number goes as "S/N" instead of an empty element.
        p.Endereco.Numero = rtl::Trim(par.GetNumero()).empty() ? "S/N" : par.GetNumero();
        p.Endereco.Complemento = par.GetComplemento();
        p.Endereco.Bairro = par.GetBairro();
        p.Endereco.CEP = rtl::SomenteNumeros(par.GetCEP());
    }
    p.RazaoSocial = par.GetRazaoSocial();
    // Phones go as their digits, as the layouts take them.
    p.Contato.Telefone = rtl::SomenteNumeros(par.GetTelefone());
    p.Contato.Email = par.GetEmail();

    // 11. Taker: the recipient.
    nfse::TDadosTomador& t = x.Tomador;
    const std::string documento = rtl::CaracteresCPFCNPJ(textoCampo(N, "CPFCNPJ_DESTINATARIO"));
    t.IdentificacaoTomador.CpfCnpj = documento;
    // The header fields used here do not include the municipal registration, so it is read from
    // the person's record. The search uses the document exactly as the note holds it, punctuation
    // included, and not the cleaned text above. A recipient with no record gives an empty
    // registration.
    t.IdentificacaoTomador.InscricaoMunicipal = NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("select first 1 IM from PESSOAS where CPF_CNPJ = :CPF_CNPJ");
        q.ParamByName("CPF_CNPJ")->SetAsString(textoCampo(N, "CPFCNPJ_DESTINATARIO"));
        q.ExecQuery();
        return q.Eof() ? std::string() : q.FieldByName("IM")->AsString();
    });
    const std::string cidade = textoCampo(N, "MUNICIPIO_DESTINATARIO"), uf = textoCampo(N, "UF_DESTINATARIO");
    const TCidadeDocumento cd = CidadeDocumento(cidade, uf, bd);
    // The taker's city code is needed for the address and perhaps for the service's city, so an
    // unknown city stops the build. The message carries the field's own label and the city as
    // typed, for the user to find it.
    if (cd.IBGE.empty())
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrada",
                                         {N.FieldByName("MUNICIPIO_DESTINATARIO")->DisplayLabel(), cidade + "/" + uf}));
    t.RazaoSocial = textoCampo(N, "NOME_DESTINATARIO");
    const std::string logradouro = textoCampo(N, "LOGRADOURO_DESTINATARIO");
    // The first word of the street, with its blank, is taken as the street type: "Rua das Flores"
    // gives "Rua ". A street of a single word gives an empty type. The address keeps the full text
    // in either case.
    const size_t branco = logradouro.find(' ');
    t.Endereco.TipoLogradouro = branco == std::string::npos ? std::string() : logradouro.substr(0, branco + 1);
    t.Endereco.Endereco = logradouro;
    t.Endereco.Numero = textoCampo(N, "NUMERO_DESTINATARIO");
    t.Endereco.Complemento = textoCampo(N, "COMPLEMENTO_DESTINATARIO");
    t.Endereco.Bairro = textoCampo(N, "BAIRRO_DESTINATARIO");
    t.Endereco.CodigoMunicipio = cd.IBGE;
    t.Endereco.xMunicipio = cidade;
    t.Endereco.UF = uf;
    t.Endereco.CEP = rtl::SomenteNumeros(textoCampo(N, "CEP_DESTINATARIO"));
    // Fiorilli gets the country code just when the city's code is 9999999; the other providers get
    // it for any city.
    if (provedor != nfse::proFiorilli || cd.IBGE == "9999999") t.Endereco.CodigoPais = cd.Pais();
    t.Endereco.xPais = cd.NomePais;
    t.IdentificacaoTomador.InscricaoEstadual = textoCampo(N, "IE_DESTINATARIO");
    t.Contato.Telefone = rtl::SomenteNumeros(textoCampo(N, "TELEFONE_DESTINATARIO"));
    t.Contato.Email = textoCampo(N, "EMAIL_DESTINATARIO");

    // 12. The service's city.
    switch (LerConfiguracaoInt("nfse.origem_codigo_municipio_servico", 2, true, bd)) {
        case 0: x.Servico.CodigoMunicipio = p.Endereco.CodigoMunicipio; break;
        case 1: x.Servico.CodigoMunicipio = t.Endereco.CodigoMunicipio; break;
        default:
            x.Servico.CodigoMunicipio =
                x.Servico.MunicipioIncidencia > 0 ? std::to_string(x.Servico.MunicipioIncidencia) : std::string();
    }

    // 13. Other information and the approximate taxes.
    x.OutrasInformacoes = rtl::StringReplace(textoCampo(N, "DADOS_ADICIONAIS"), "\r\n", sep, rtl::rfReplaceAll);
    // Nothing about taxes is added unless some row had them and the setting allows the text. The
    // source then chooses the wording: 1 prints the sum of the rows, otFonteIBPT the split by
    // government level.
    if (totalTributos > Currency() && LerConfiguracaoBool("nfe.mostrar_total_tributos", true, true, bd)) {
        if (origemTributos == 1) {
            std::string formato;
            // The configured text is used as a format with a single floating-point argument, so a
            // text put in its place has to keep one matching specifier.
            LerConfiguracao("nfe.mensagem_total_tributos", "Valor aproximado total de tributos: R$ %2.2f", true,
                            formato, bd);
            x.OutrasInformacoes = juntar(x.OutrasInformacoes, sep, rtl::Format(formato, {totalTributos.ToDouble()}));
        } else if (origemTributos == otFonteIBPT) {
            const char ramo = par.GetRamoComercial();
            const bool servicos = !dstServicos.IsEmpty();
            TIBPTaxRamoComercial r = rcComercio;
            if (ramo == 'A' || ramo == 'V') r = servicos ? rcConjugado : rcComercio;
            else if (ramo == 'I') r = servicos ? rcConjugado : rcIndustria;
            else if (ramo == 'O') r = rcConjugado;
            else if (ramo == 'S') r = rcServicos;
            const auto linhas = DMIbpt().TextoInformativo(Currency(), baseIBPT, federal, estadual, municipal,
                                                          ttiSimplificado, r, false);
            std::string t2;
            // The lines returned are joined by blanks into one, since they go in the middle of a
            // longer text.
            for (int i = 0; i < linhas->Count(); ++i) t2 = juntar(t2, " ", (*linhas)[i]);
            x.OutrasInformacoes = juntar(x.OutrasInformacoes, sep, t2);
        }
    }
}

// ---- Sending -------------------------------------------------------------------------------

bool TDMNotasFiscais::EnviarNFSe() {
    // Sends the RPS that GerarNFSe left in the component and, when the answer brings an NFS-e,
    // copies it to the note's fields. The fields are set but not saved: the caller must have put
    // the note in edit and decides by the result whether to save or drop it.
    nfse::TREZoNFSeX& comp = *FNFSe;
    TDataSet& N = TabelaPrincipal;
    // No RPS built means nothing to send, and the question is not asked.
    if (comp.NotasFiscais().Count() == 0) return false;
    if (!Confirmar("NFS-e gerada e pronta para o envio.\rConfira todos os dados antes de enviar a NFS-e.\r\r"
                   "Confirma o envio?",
                   true))
        return false;
    // A reference to the component's own response object, not a copy. It shows the answer after
    // the call, and the catch block can still read the protocol and the raw return from it.
    const nfse::TNFSeEmiteResponse& emite = comp.WebService().Emite;
    try {
        TParametros par(FBancoDados);
        nfse::TNFSeConsultaLoteRpsResponse& lote = comp.WebService().ConsultaLoteRps;
        // The batch's answer is cleared before the send because its errors are tested afterwards.
        // An error left from an earlier query would otherwise pass for a refusal of this batch.
        lote.Clear();
        comp.EmitirLote(std::to_string(N.FieldByName("NUMERO")->AsLargeInt()),
                        static_cast<nfse::TModoEnvio>(par.GetModoEnvioNFSe()), true);
        // A refusal throws here and lands in the catch below, so the steps after it see only an
        // accepted sending.
        DescreverRespostaNFSe(emite);
        // The batch's query after the send, where the component ran one: a
        // refusal of what the city answered is told, not taken for success.
        if (!lote.Erros.Empty()) DescreverRespostaNFSe(lote);
        // For ISSDSF the RPS is queried right after the send, and a refusal of that query is
        // handled as a failure of the sending itself.
        if (comp.Configuracoes().Geral().Provedor == nfse::proISSDSF) {
            nfse::TNFSe& n = comp.NotasFiscais()[0].NFSe();
            comp.ConsultarPorRps(n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie,
                                 comp.Provider()->TipoRpsToStr(n.IdentificacaoRps.Tipo));
            DescreverRespostaNFSe(comp.WebService().ConsultaNFSeporRps);
        }
    } catch (const rtl::EAbort&) {
        // An abort is a silent stop: it passes through without a log entry or a message.
        throw;
    } catch (const std::exception& e) {
        std::string t = e.what();
        // An exception with no text is replaced by the raw return, so that the log and the message
        // have something to show.
        if (t.empty()) t = emite.XmlRetorno;
        quarv::GravarLog(rtl::Format("EnviarNFSe [ID=%d; RPS=%d]: %s",
                              {GetIDNotaFiscal(), N.FieldByName("NUMERO")->AsLargeInt(), textoLog(t)}));
        // A protocol means that the city received the batch even though the operation failed. The
        // note keeps the protocol and the RPS sent, and the filled NFE_RECIBO is what makes
        // EmitirImprimirNFSe save the note instead of dropping the edit.
        if (!emite.Protocolo.empty()) {
            N.FieldByName("NFE_RECIBO")->SetAsString(emite.Protocolo);
            // (the RPS as kept: a layout's credentials in it masked)
            const std::string rps = nfse::SemCredenciais(comp.NotasFiscais()[0].XmlRps);
            if (!rps.empty()) SetXMLNota(comXmlDeclaracao(rps));
        }
        ui::MessageDlg(t, ui::mtError, ui::mbOK);
        return false;
    }
    nfse::TNotaFiscal& nota = comp.NotasFiscais()[0];
    // A member whose answer gives the number and the code of the NFS-e it
    // issued without its document (CTAConsult's): the note takes them, its
    // document the RPS as sent.
    if (!nota.Confirmada && rtl::Trim(nota.NFSe().Numero).empty() && emite.Sucesso &&
        !rtl::Trim(emite.NumeroNota).empty() && comp.NotasFiscais().Count() == 1) {
        nota.NFSe().Numero = rtl::Trim(emite.NumeroNota);
        nota.NFSe().CodigoVerificacao = rtl::Trim(emite.CodigoVerificacao);
        nota.SalvarNoStream();
    }
    // Either sign is enough: the component's confirmation or an NFS-e number in the note. A
    // confirmed note whose number is not valid is still refused, inside registrarNFSe.
    if (nota.Confirmada || !nota.NFSe().Numero.empty()) {
        try {
            // The number is checked before the first field is set, so a refusal at that point
            // leaves the note's fields as they were.
            registrarNFSe(nota);
        } catch (const rtl::Exception& e) {
            quarv::GravarLog(rtl::Format("EnviarNFSe [ID=%d; RPS=%d]: %s",
                                         {GetIDNotaFiscal(), N.FieldByName("NUMERO")->AsLargeInt(), textoLog(e.what())}));
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            return false;
        }
    }
    // Also reached when the city accepted the sending but the answer has no NFS-e yet. In that
    // case registrarNFSe has not run, so a true result does not prove that the note became an
    // NFS-e.
    return true;
}

namespace {

// An NFS-e the city substituted by another (the answer's substitution group
// names the substituting note) no longer holds, as a cancelled one: the
// query's message tells which note replaced it. True when substituted.
bool substituta(std::string& msg, nfse::TStatusNFSe situacao, const std::string& substituidora) {
    // Either sign is enough: a substituting number, or the substituted status without one. With
    // number 152 the message gains "NFS-E SUBSTITUÍDA pela NFS-e 152"; without a number it ends at
    // the word itself. When the result is false the message is left untouched.
    const std::string numero = rtl::Trim(substituidora);
    if (numero.empty() && situacao != nfse::snSubstituido) return false;
    msg += "\r\n\r\nNFS-E SUBSTITUÍDA" + (numero.empty() ? std::string() : " pela NFS-e " + numero);
    return true;
}

// The NFS-e number the city gave, as the register keeps it (up to 15
// digits); one that is absent or no number stops the registration naming it,
// before anything of the note changes.
int64_t numeroDaNFSe(const nfse::TNFSe& n) {
    // Accepts digits alone, so "000123" gives 123, while an empty text, "12A", "-5" and "0" are
    // refused. Fifteen digits fit easily in 64 bits; the limit is the register's and not the
    // type's.
    const std::string t = rtl::Trim(n.Numero);
    int64_t v = 0;
    if (t.empty() || t.size() > 15 || t.find_first_not_of("0123456789") != std::string::npos ||
        !rtl::TryStrToInt64(t, v) || v <= 0)
        throw rtl::Exception("A resposta da prefeitura não traz um número de NFS-e válido (Numero): '" + t +
                             "'. Nada foi gravado: consulte o RPS " + n.IdentificacaoRps.Numero + " mais tarde.");
    return v;
}

}  // namespace

// Gives back the NFS-e number once it is known to be valid and not held by another note, and
// throws otherwise. It reads and changes nothing, so ConsultarRPS can run it before the edit
// begins and registrarNFSe can run it again.
int64_t TDMNotasFiscais::conferirNFSeDaNota(const nfse::TNFSe& n) {
    const int64_t numero = numeroDaNFSe(n);
    // A number and a verification code are the city's provider's own: the
    // NFS-e of another note of the same city and provider holding either
    // shows an answer that is not this note's. Only the notes the city
    // authorised keep their city (a note awaiting it holds its RPS number).
    const nfse::TGeralConfNFSe& g = FNFSe->Configuracoes().Geral();
    const std::string codigo = rtl::Trim(n.CodigoVerificacao);
    const int id = GetIDNotaFiscal();
    // The other note found, if any; an Id left at 0 means that there is none.
    struct TOutra {
        int Id = 0;
        int64_t Numero = 0;
        std::string Codigo;
    };
    const TOutra outra = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // The note itself is excluded, so recording the same answer again is not a clash. The
        // code's condition is added only when the answer has a code: compared as an empty text, it
        // could match notes that merely lack one.
        q.SQL().SetText(std::string("select first 1 ID_NOTAFISCAL, NUMERO, NFE_CHAVE from NOTASFISCAIS "
                                    "where MODELO = '3E' and NFSE_MUNICIPIO = :MUNICIPIO and NFSE_PROVEDOR = :PROVEDOR "
                                    "and ID_NOTAFISCAL <> :ID and (NUMERO = :NUMERO") +
                        (codigo.empty() ? ")" : " or NFE_CHAVE = :CODIGO)") + " order by ID_NOTAFISCAL");
        q.ParamByName("MUNICIPIO")->SetAsInteger(g.CodigoMunicipio());
        q.ParamByName("PROVEDOR")->SetAsString(g.xProvedor());
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("NUMERO")->SetAsLargeInt(numero);
        // The parameter exists in the statement only when its condition was added, so the two
        // tests on the code must stay alike.
        if (!codigo.empty()) q.ParamByName("CODIGO")->SetAsString(codigo);
        q.ExecQuery();
        TOutra o;
        if (q.Eof()) return o;
        o.Id = q.FieldByName("ID_NOTAFISCAL")->AsInteger();
        o.Numero = q.FieldByName("NUMERO")->AsLargeInt();
        o.Codigo = q.FieldByName("NFE_CHAVE")->AsString();
        return o;
    });
    if (outra.Id == 0) return numero;
    const std::string depois = ". Nada foi gravado: consulte o RPS " + n.IdentificacaoRps.Numero + " mais tarde.";
    // The number is tested first, so a note that matches on both is reported by its number. Past
    // this point the match can only have come from the verification code.
    if (outra.Numero == numero)
        throw rtl::Exception(rtl::Format("A resposta da prefeitura dá à NFS-e o número (Numero) %d, que já é o da "
                                         "NFS-e da nota fiscal de ID %d",
                                         {numero, outra.Id}) +
                             depois);
    throw rtl::Exception(rtl::Format("A resposta da prefeitura dá à NFS-e o código de verificação "
                                     "(CodigoVerificacao) '%s', que já é o da NFS-e %d da nota fiscal de ID %d",
                                     {codigo, outra.Numero, outra.Id}) +
                         depois);
}

// Turns the note being edited into the NFS-e of the answer. The caller must have the dataset in
// edit and must save afterwards, as no record is posted here. The check comes before the first
// field, so an answer that is refused changes nothing.
void TDMNotasFiscais::registrarNFSe(nfse::TNotaFiscal& nota) {
    TDataSet& N = TabelaPrincipal;
    const nfse::TNFSe& n = nota.NFSe();
    const int64_t numero = conferirNFSeDaNota(n);
    const nfse::TGeralConfNFSe& g = FNFSe->Configuracoes().Geral();
    // The city and provider are recorded with the number because conferirNFSeDaNota searches by
    // them; without them this NFS-e would not be found when another note is given the same number.
    N.FieldByName("NFSE_MUNICIPIO")->SetAsInteger(g.CodigoMunicipio());
    N.FieldByName("NFSE_PROVEDOR")->SetAsString(g.xProvedor());
    // The NFS-e as the component holds it (the same text it saved in its
    // folder, when it saves files).
    SetXMLNota(comXmlDeclaracao(nota.GetXmlNfse()));
    std::string semTexto;
    // Cancelled and substituted are both kept as 1, everything else as 0. The message that
    // substituta builds is not wanted here, so it goes into a throwaway text.
    N.FieldByName("SITUACAO")->SetAsInteger(
        n.SituacaoNfse == nfse::snCancelado || substituta(semTexto, n.SituacaoNfse, n.NfseSubstituidora) ? 1 : 0);
    N.FieldByName("MODELO")->SetAsString("3E");
    // From here the note's own series and number are those of the NFS-e, and the RPS's move to
    // fields of their own. They are read from the component's note, since NUMERO has just been
    // overwritten in the dataset.
    N.FieldByName("SERIE")->SetAsString(" ");
    N.FieldByName("NUMERO")->SetAsLargeInt(numero);
    N.FieldByName("RPS_SERIE")->SetAsString(n.IdentificacaoRps.Serie);
    N.FieldByName("RPS_NUMERO")->SetAsInteger(rtl::StrToIntDef(n.IdentificacaoRps.Numero, 0));
    // An answer without an issue date leaves the date that the note already has.
    if (n.DataEmissao > 0) N.FieldByName("DATAEMISSAO")->SetAsDateTime(n.DataEmissao);
    // The verification code goes in the key field, where the duplicate check, the cancellation and
    // the national service's query by key read it back.
    N.FieldByName("NFE_CHAVE")->SetAsString(n.CodigoVerificacao);
}

// ---- Queries and cancellation ----------------------------------------------------------

namespace {

// True for an open table standing on a record that nobody is editing. The queries and the
// cancellation start an edit and save it themselves, so they leave quietly when one is already
// pending.
bool emNavegacao(TDataSet& N) { return N.Active() && !N.IsEmpty() && N.State() == db::TDataSetState::dsBrowse; }

// The access key the NFS-e carries, which the members that cancel by key
// send: Infisc's own layouts hold it in refNF, the ABRASF ones that give
// one in ChaveAcesso.
std::string chaveDaNFSe(const nfse::TNFSe& n) {
    // refNF is preferred and ChaveAcesso used when it is blank. An empty result means that the
    // document gives no key.
    std::string chave = rtl::Trim(n.refNF);
    if (chave.empty()) chave = rtl::Trim(n.ChaveAcesso);
    return chave;
}


}  // namespace

// Shared failure handling for the queries and cancellations: runs Passo, returns true if it
// finishes, and otherwise logs the text, shows it and returns false. Formato must match ComRPS:
// ID, number, RPS number and text when true; ID, number and text when false. A mismatch would show
// up only at the moment of a failure.
bool TDMNotasFiscais::executarNFSe(const char* Formato, bool ComRPS, const nfse::TNFSeWebserviceResponse& r,
                                   const std::function<void()>& Passo) {
    try {
        Passo();
        return true;
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        TDataSet& N = TabelaPrincipal;
        std::string t = e.what();
        // The response is passed by reference and read after the failure, so it holds what this
        // call received and not what it held on entry.
        if (t.empty()) t = r.XmlRetorno;
        const int id = GetIDNotaFiscal();
        const int64_t numero = N.FieldByName("NUMERO")->AsLargeInt();
        quarv::GravarLog(ComRPS ? rtl::Format(Formato, {id, numero, N.FieldByName("RPS_NUMERO")->AsInteger(), textoLog(t)})
                                : rtl::Format(Formato, {id, numero, textoLog(t)}));
        ui::MessageDlg(t, ui::mtError, ui::mbOK);
        return false;
    }
}

// Asks the city for the current NFS-e and brings the note into line. The answer is shown first;
// then its document goes to the vault, is read again, and updates the situation, and an NFS-e that
// replaced this one is recorded beside it. Each stage runs only if the earlier ones left it
// something to work on.
void TDMNotasFiscais::ConsultarNFSe() {
    TDataSet& N = TabelaPrincipal;
    if (!emNavegacao(N)) return;
    if (N.FieldByName("MODELO")->AsString() != "3E") throw rtl::Exception("Este não é uma NFS-e (modelo 3E)");
    nfse::TREZoNFSeX& comp = *FNFSe;
    const nfse::TNFSeConsultaNFSeResponse& r = comp.WebService().ConsultaNFSe;
    // Filled inside the step below, which captures them by reference, and read after it. They are
    // copies, so they outlive the clearing of the component's list.
    std::string xml, numeroSubstituta;
    bool cancelada = false, substituida = false;
    rtl::TDateTime canceladaEm = 0;   // the national service's registration of the event
    const bool ok = executarNFSe("ConsultarNFSe [ID=%d; NFSE=%d; RPS=%d]: %s", true, r, [&] {
        if (comp.Configuracoes().Geral().Provedor == nfse::proPadraoNacional) {
            // The national service finds an NFS-e by its access key.
            comp.WebService().ConsultaNFSe.Clear();
            nfse::TInfConsultaNFSe& i = *comp.WebService().ConsultaNFSe.InfConsultaNFSe;
            i.tpConsulta = nfse::tcPorChave;
            i.tpRetorno = nfse::trXml;
            // For the national service the key is the text that registrarNFSe stored from the
            // verification code.
            i.ChaveNFSe = aparadoCampo(N, "NFE_CHAVE");
            // Cleared before the query, so that a count above zero afterwards can only come from
            // this answer.
            comp.NotasFiscais().Clear();
            comp.ConsultarComFiltro();
            DescreverRespostaNFSe(r);
            // Its cancellation is an event of the key: the NFS-e is cancelled
            // when the service lists its cancellation of this key, at the
            // instant the service registered it.
            comp.ConsultarEvento(i.ChaveNFSe, nfse::tevCancelamento);
            const nfse::TNFSeConsultarEventoResponse& ev = comp.WebService().ConsultarEvento;
            // Every condition is needed. The event must be a cancellation, of this very key,
            // listed and dated by the service, and there must be a note in the list to mark.
            if (ev.Sucesso && ev.Resumos.Count() > 0 && comp.NotasFiscais().Count() > 0 &&
                ev.tpEvento == nfse::tevCancelamento && rtl::Trim(ev.idNota) == i.ChaveNFSe && ev.Data > 0) {
                comp.NotasFiscais()[0].NFSe().SituacaoNfse = nfse::snCancelado;
                canceladaEm = ev.Data;
            }
        } else {
            // (the note's day: the period of a city that lists a period's notes)
            comp.NotasFiscais().Clear();
            comp.ConsultarPorNumero(std::to_string(N.FieldByName("NUMERO")->AsLargeInt()), 1,
                                    N.FieldByName("DATAEMISSAO")->AsDateTime());
            DescreverRespostaNFSe(r);
        }
        std::string msg;
        if (comp.NotasFiscais().Count() > 0) {
            nfse::TNotaFiscal& nota = comp.NotasFiscais()[0];
            msg = "Número da NFSe: " + nota.NFSe().Numero + "\r\nCódigo de verificação: " +
                  nota.NFSe().CodigoVerificacao;
            // Cancellation is tested first, and the message names one state or the other but not
            // both.
            cancelada = nota.NFSe().SituacaoNfse == nfse::snCancelado;
            if (cancelada) msg += "\r\n\r\nNFS-E CANCELADA";
            else substituida = substituta(msg, nota.NFSe().SituacaoNfse, nota.NFSe().NfseSubstituidora);
            if (substituida) numeroSubstituta = rtl::Trim(nota.NFSe().NfseSubstituidora);
            xml = nota.GetXmlNfse();
        } else {
            // Some answers carry no document, just the response's own members. The normal status
            // is passed to substituta, so the substituting number alone decides, and xml stays
            // empty.
            msg = "Número da NFSe: " + r.NumeroNota + "\r\nCódigo de verificação: " + r.CodigoVerificacao;
            if (r.NfseCancelada) msg += "\r\n\r\nNFS-E CANCELADA";
            else substituida = substituta(msg, nfse::snNormal, r.NumNotaSubstituidora);
            if (substituida) numeroSubstituta = rtl::Trim(r.NumNotaSubstituidora);
        }
        ui::MessageDlg(msg, ui::mtInformation, ui::mbOK);
    });
    if (!ok) return;
    // With no document there is nothing to send to the vault and the note's situation is not
    // changed. A named substitute can still be fetched and recorded.
    if (xml.empty()) {
        if (substituida && !numeroSubstituta.empty()) registrarSubstituta(numeroSubstituta);
        return;
    }
    xml = comXmlDeclaracao(xml);
    EnviarCofreXML(xml, N.FieldByName("MODELO")->AsString(), std::to_string(N.FieldByName("NUMERO")->AsLargeInt()));
    // The answer is read again from memory, under the provider of its date.
    comp.NotasFiscais().Clear();
    CarregarNFSeArquivo(comp, xml, N.FieldByName("DATAEMISSAO")->AsDateTime());
    if (comp.NotasFiscais().Count() == 0) return;
    // Points into the component's list, which registrarSubstituta clears. It must not be read
    // after that call, which is why the substitute's number is held in a text of its own.
    const nfse::TNFSe& lida = comp.NotasFiscais()[0].NFSe();
    std::string semTexto;
    // Either reading is enough: the one made in the query, which includes the national event, or
    // the document read again. The event is known to the query alone, so dropping the first half
    // would lose it.
    const bool canceladaNaCidade = cancelada || lida.SituacaoNfse == nfse::snCancelado;
    if (!canceladaNaCidade && numeroSubstituta.empty() &&
        substituta(semTexto, lida.SituacaoNfse, lida.NfseSubstituidora))
        numeroSubstituta = rtl::Trim(lida.NfseSubstituidora);
    // A status of substituted counts even when no number came with it. The note is then marked,
    // but there is no substitute to look for.
    substituida = substituida || !numeroSubstituta.empty() || lida.SituacaoNfse == nfse::snSubstituido;
    const int situacao = canceladaNaCidade || substituida ? 1 : 0;
    // The record is edited only when the situation differs, so repeating a query whose answer has
    // not changed writes nothing.
    if (N.FieldByName("SITUACAO")->AsInteger() != situacao) {
        Alterar();
        N.FieldByName("SITUACAO")->SetAsInteger(situacao);
        // A cancellation the city made on its own side keeps the instant it
        // gives (else the shop's clock), as one the program asked for does; a
        // substituted NFS-e was not cancelled and keeps none.
        db::TField* quando = N.FieldByName("NFE_DATAHORA_CANCELAMENTO");
        // An instant already on the note is kept. Otherwise the document's comes first, then that
        // of the national event, and the shop's clock last.
        if (canceladaNaCidade && quando->IsNull())
            quando->SetAsDateTime(lida.NfseCancelamento.DataHora > 0 ? lida.NfseCancelamento.DataHora
                                  : canceladaEm > 0                  ? canceladaEm
                                                                     : AgoraLoja(FBancoDados));
        // If the save does not go through, the method ends here and the substitute is not looked
        // for.
        if (!Gravar()) return;
    }
    // The note that took its place goes into the books beside it.
    if (!canceladaNaCidade && !numeroSubstituta.empty()) registrarSubstituta(numeroSubstituta);
}

// Brings into the register the NFS-e that replaced the current one: does nothing if it is already
// there, else queries the city by number and imports the document returned. When that fails, the
// user is asked to import the XML by hand, and the substituted note, already updated by the
// caller, stays as it is.
void TDMNotasFiscais::registrarSubstituta(const std::string& Numero) {
    TDataSet& N = TabelaPrincipal;
    nfse::TREZoNFSeX& comp = *FNFSe;
    const nfse::TGeralConfNFSe& g = comp.Configuracoes().Geral();
    // Taken before the import, which may move the table to another record. The last line uses the
    // ID to return to this note.
    const int idSubstituida = GetIDNotaFiscal();
    const std::string substituida = std::to_string(N.FieldByName("NUMERO")->AsLargeInt());
    int64_t numero = 0;
    // A substitute that is not a positive number cannot be queried, so the warning asks for its
    // XML instead.
    if (!rtl::TryStrToInt64(Numero, numero) || numero <= 0) {
        ui::MessageDlg("A NFS-e " + substituida + " foi substituída pela NFS-e '" + Numero +
                           "', que não é um número de NFS-e: importe o XML da NFS-e substituta para que ela conste "
                           "nos livros.",
                       ui::mtWarning, ui::mbOK);
        return;
    }
    // Recorded already (an earlier query, or its XML imported).
    const bool registrada = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // A recorded NFS-e without a city counts as the same one, which avoids recording it twice
        // at the cost of also matching a number from elsewhere.
        q.SQL().SetText("select first 1 1 from NOTASFISCAIS where MODELO = '3E' and NUMERO = :NUMERO and "
                        "(NFSE_MUNICIPIO is null or NFSE_MUNICIPIO = :MUNICIPIO)");
        q.ParamByName("NUMERO")->SetAsLargeInt(numero);
        q.ParamByName("MUNICIPIO")->SetAsInteger(g.CodigoMunicipio());
        q.ExecQuery();
        return !q.Eof();
    });
    if (registrada) return;
    // The closing words shared by the two messages that ask the user to import the document.
    const std::string importe = "importe o XML da NFS-e " + Numero + " (importação de XML de NFS-e) para que ela "
                                "conste nos livros.";
    std::string xml;
    try {
        comp.NotasFiscais().Clear();
        // The query is made with the shop's current day, not with the date of the note that was
        // replaced.
        comp.ConsultarPorNumero(Numero, 1, DiaLoja(FBancoDados));
        // The answer may list several notes, so the one with exactly this number is picked. If
        // none has it, xml stays empty and the warning below follows.
        for (int i = 0; i < comp.NotasFiscais().Count(); ++i)
            if (rtl::Trim(comp.NotasFiscais()[i].NFSe().Numero) == Numero) xml = comp.NotasFiscais()[i].GetXmlNfse();
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // A failed query is only logged here. The empty xml then leads to the warning, so the user
        // sees one message and not two.
        quarv::GravarLog(rtl::Format("ConsultarNFSe [ID=%d; NFSE=%s]: %s", {idSubstituida, Numero, textoLog(e.what())}));
    }
    comp.NotasFiscais().Clear();
    if (xml.empty()) {
        ui::MessageDlg("A NFS-e " + substituida + " foi substituída pela NFS-e " + Numero +
                           ", que a prefeitura não devolveu na consulta: " + importe,
                       ui::mtWarning, ui::mbOK);
        return;
    }
    bool gravada = false;
    try {
        // The document goes in with its XML declaration added if it lacked one. A failure here is
        // told to the user and does not reach the caller as an exception.
        gravada = importarNFSe(comXmlDeclaracao(xml), std::string(), 0);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg("A NFS-e " + Numero + ", que substituiu a NFS-e " + substituida +
                           ", não pôde ser registrada: " + e.what() + "\r\n\r\nCorrija e " + importe,
                       ui::mtError, ui::mbOK);
    }
    if (gravada)
        ui::MessageDlg("A NFS-e " + Numero + ", que substituiu a NFS-e " + substituida + ", foi registrada.",
                       ui::mtInformation, ui::mbOK);
    // Reached after the import whether or not it succeeded, so that the screen goes back to the
    // note the user was querying.
    Localizar("ID_NOTAFISCAL", std::to_string(idSubstituida));
}

// Asks the city whether an RPS already sent has become an NFS-e and, if so, converts the note. It
// serves the case where the sending was accepted or left in doubt without a number. An answer with
// no NFS-e leaves the note as it was.
void TDMNotasFiscais::ConsultarRPS() {
    TDataSet& N = TabelaPrincipal;
    if (!emNavegacao(N)) return;
    if (N.FieldByName("MODELO")->AsString() != "3R") throw rtl::Exception("Este não é um RPS (modelo 3R)");
    nfse::TREZoNFSeX& comp = *FNFSe;
    // The RPS is built again from the note because the query reads its number, series and type
    // from the component, not from the dataset.
    GerarNFSe();
    if (comp.NotasFiscais().Count() == 0) return;
    const nfse::TNFSeConsultaNFSeporRpsResponse& r = comp.WebService().ConsultaNFSeporRps;
    const bool ok = executarNFSe("ConsultarRPS [ID=%d; RPS=%d]: %s", false, r, [&] {
        const nfse::TNFSe& n = comp.NotasFiscais()[0].NFSe();
        comp.ConsultarPorRps(n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie,
                             comp.Provider() ? comp.Provider()->TipoRpsToStr(n.IdentificacaoRps.Tipo) : std::string());
        DescreverRespostaNFSe(r);
    });
    if (!ok) {
        // The list holds the RPS built for the query; it is emptied on the ways out from here on,
        // so that no later operation takes it for its own.
        comp.NotasFiscais().Clear();
        return;
    }
    if (comp.NotasFiscais().Count() > 0 && (comp.NotasFiscais()[0].Confirmada || !r.NumeroNota.empty())) {
        nfse::TNotaFiscal& nota = comp.NotasFiscais()[0];
        // The number and code from the response fill only what the note in the list lacks; a value
        // that came in the document is kept.
        if (nota.NFSe().Numero.empty()) nota.NFSe().Numero = r.NumeroNota;
        if (nota.NFSe().CodigoVerificacao.empty()) nota.NFSe().CodigoVerificacao = r.CodigoVerificacao;
        try {
            conferirNFSeDaNota(nota.NFSe());   // refused before the note is edited
        } catch (const rtl::Exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            comp.NotasFiscais().Clear();
            return;
        }
        // (its situation the city's: an RPS converted into an NFS-e the city
        // hall has since cancelled or substituted is held so)
        Alterar();
        // Runs inside the edit just opened and makes the same check again, this time against the
        // state at the moment of writing.
        registrarNFSe(nota);
        // The exit date follows the city's issue date, when the answer gives one.
        if (nota.NFSe().DataEmissao > 0) N.FieldByName("DATASAIDA")->SetAsDateTime(nota.NFSe().DataEmissao);
        Gravar();
    }
    comp.NotasFiscais().Clear();
}

// Cancels the current NFS-e at the city and records it on the note. Nothing is sent until the
// code, the reason and the final confirmation are given, and nothing is recorded until the city
// accepts. The national standard leaves for the event road after the confirmation; the other
// providers go on here.
void TDMNotasFiscais::CancelarNFSe() {
    TDataSet& N = TabelaPrincipal;
    if (!emNavegacao(N)) return;
    if (N.FieldByName("MODELO")->AsString() != "3E")
        throw rtl::Exception("Modelo inválido para Nota Fiscal de Servicos Eletrônica");
    const std::string xml = GetXMLNota();
    if (xml.empty()) throw rtl::Exception("NFS-e não foi gerada");
    nfse::TREZoNFSeX& comp = *FNFSe;
    comp.NotasFiscais().Clear();
    // The stored document is loaded into the component because the request takes the verification
    // code, the issue instant and the access key from it where it has them.
    comp.NotasFiscais().LoadFromString(xml);
    std::string codigo;
    // The suggested code is kept by city, under a setting name ending in the city's code. The user
    // can change it in the question that follows.
    LerConfiguracao("nfse.codigo_cancelamento." + std::to_string(comp.Configuracoes().Geral().CodigoMunicipio()), "",
                    true, codigo, FBancoDados);
    if (!ui::InputQuery("Cancelamento de NFS-e", "Informe o código de cancelamento:", codigo)) return;
    // The national event takes only its layout's reasons: a code mistyped
    // is refused, never sent as another reason.
    if (comp.Configuracoes().Geral().Provedor == nfse::proPadraoNacional) {
        // The code is compared without its outer blanks, so " 1 " is accepted.
        // cancelarNFSeNacional trims it again before turning it into a number.
        const std::string c = rtl::Trim(codigo);
        if (c != "1" && c != "2" && c != "9")
            throw rtl::Exception("Código de cancelamento \"" + codigo +
                                 "\" inválido: informe 1 (Erro na emissão), 2 (Serviço não prestado) ou 9 (Outros)");
    }
    std::string justificativa;
    if (!ui::InputQuery("Cancelamento de NFS-e", "Justificativa para o cancelamento:", justificativa)) return;
    if (!Confirmar(rtl::Format("Cancelamento de NFS-e\r\n\r\nCódigo de cancelamento: %s\r\nJustificativa: %s\r\n\r\n"
                               "Confirma o cancelamento da NFS-e com as informações acima?",
                               {codigo, justificativa}),
                   true))
        return;
    if (comp.Configuracoes().Geral().Provedor == nfse::proPadraoNacional) {
        cancelarNFSeNacional(codigo, justificativa);
        return;
    }
    const nfse::TNFSeCancelaNFSeResponse& r = comp.WebService().CancelaNFSe;
    const bool ok = executarNFSe("CancelarNFSe [ID=%d; NFSe=%d; RPS=%d]: %s", true, r, [&] {
        nfse::TInfCancelamento info;
        info.NumeroNFSe = std::to_string(N.FieldByName("NUMERO")->AsLargeInt());
        info.CodCancelamento = codigo;
        info.MotCancelamento = justificativa;
        // The values of the note's record are set first and replaced below by those of the
        // document, where it has them. A document that was not loaded thus still allows a request.
        info.CodVerificacao = aparadoCampo(N, "NFE_CHAVE");
        // (the NFS-e's issue instant, which the note keeps where its
        // document gives none)
        const rtl::TDateTime hora = N.FieldByName("HORAEMISSAO")->AsDateTime();
        info.DataEmissaoNFSe = std::floor(N.FieldByName("DATAEMISSAO")->AsDateTime()) + (hora - std::floor(hora));
        if (comp.NotasFiscais().Count() > 0) {
            const nfse::TNFSe& n = comp.NotasFiscais()[0].NFSe();
            if (!n.CodigoVerificacao.empty()) info.CodVerificacao = n.CodigoVerificacao;
            if (n.DataEmissao > 0) info.DataEmissaoNFSe = n.DataEmissao;
            info.ChaveNFSe = chaveDaNFSe(n);
        }
        // CTAConsult cancels by the security key its city gave the note,
        // which the note keeps as its verification code.
        if (info.ChaveNFSe.empty() && comp.Configuracoes().Geral().Provedor == nfse::proCTAConsult)
            info.ChaveNFSe = info.CodVerificacao;
        comp.SolicitarCancelamento(info);
        DescreverRespostaNFSe(r);
    });
    // The record of the cancellation depends on both: no exception on the way and a response that
    // says success.
    if (!ok || !r.Sucesso) return;
    // The return's pointer may be null, and its date may be missing. DataCanc stands in for
    // either, and if that is empty too the registration uses the shop's clock.
    const rtl::TDateTime quando =
        r.RetCancelamento && r.RetCancelamento->DataHora > 0 ? r.RetCancelamento->DataHora : r.DataCanc;
    registrarCancelamentoNFSe(r.Protocolo, quando);
}

// The national standard cancels by the event 101101 on the NFS-e's key,
// the cancellation code being the event's reason code.
void TDMNotasFiscais::cancelarNFSeNacional(const std::string& Codigo, const std::string& Justificativa) {
    TDataSet& N = TabelaPrincipal;
    nfse::TREZoNFSeX& comp = *FNFSe;
    const nfse::TNFSeEnviarEventoResponse& r = comp.WebService().EnviarEvento;
    const bool ok = executarNFSe("CancelarNFSe [ID=%d; NFSe=%d; RPS=%d]: %s", true, r, [&] {
        // A reference to the request that the component itself holds: EnviarEvento takes no
        // argument and sends what is written here.
        nfse::TpedRegEvento& e = comp.WebService().EnviarEvento.InfEvento->pedRegEvento;
        // Starts from a blank request, so no field of an earlier event is sent with this one.
        e = nfse::TpedRegEvento();
        e.tpAmb = comp.Configuracoes().WebServices().Ambiente == taProducao ? 1 : 2;
        e.verAplic = "QUARVERP";
        // The instant is taken in the time zone of the configured state, with the component's time
        // zone setting, not straight from the machine's clock.
        e.dhEvento = AgoraNoFuso(comp.Configuracoes().WebServices().UF(), comp.Configuracoes().WebServices().TimeZoneConf);
        e.chNFSe = aparadoCampo(N, "NFE_CHAVE");
        e.nPedRegEvento = 1;
        e.tpEvento = nfse::tevCancelamento;
        // CancelarNFSe has already let through only 1, 2 or 9, so the conversion always finds a
        // number. Another caller would have to make the same check first.
        e.cMotivo = std::stoi(rtl::Trim(Codigo));
        e.xMotivo = Justificativa;
        comp.EnviarEvento();
        DescreverRespostaNFSe(r);
    });
    // (the provider holds the answer to the event of this key and type,
    // registered at its dhProc: anything else is no cancellation)
    if (!ok || !r.Sucesso || r.DataHora <= 0) return;
    // An answer without a protocol leaves the event's identifier in its place, so the note still
    // keeps a reference to the registration.
    registrarCancelamentoNFSe(r.Protocolo.empty() ? r.idEvento : r.Protocolo, r.DataHora);
}

// The common end of both cancellation roads, called once the city has accepted. It opens the edit
// and saves by itself, so the note must not be in an edit of the user's.
void TDMNotasFiscais::registrarCancelamentoNFSe(const std::string& Protocolo, rtl::TDateTime Quando) {
    TDataSet& N = TabelaPrincipal;
    Alterar();
    N.FieldByName("SITUACAO")->SetAsInteger(1);
    N.FieldByName("NFE_PROTOCOLO_CANCELAMENTO")->SetAsString(Protocolo);
    // (the city's date, else the shop's clock: São Paulo's answer has none)
    N.FieldByName("NFE_DATAHORA_CANCELAMENTO")->SetAsDateTime(Quando > 0 ? Quando : AgoraLoja(FBancoDados));
    // A save that does not go through ends in a silent abort, so the callers do not carry on as if
    // the cancellation had been recorded.
    if (!Gravar()) rtl::Abort();
}

// ---- The print road --------------------------------------------------------------------------

void TDMNotasFiscais::EmitirImprimirNFSe(bool Opcao) {
    // Prints the NFS-e of a service note, sending the note first when it has no document yet. The
    // stored XML is the test, so printing again does not send again. Notes of other models, or no
    // current note, end it quietly.
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty() || !modeloServico(N.FieldByName("MODELO")->AsString())) return;
    // Configured at the first use and remembered by the flag, which is set only after the
    // configuration returns without an exception.
    if (!FConfig.NFSeConfigurado) ConfigurarNFSe();
    FConfig.NFSeConfigurado = true;
    if (GetXMLNota().empty()) {
        // The edit opens before the sending because EnviarNFSe writes its results straight into
        // the note's fields.
        Alterar();
        bool enviou = false;
        try {
            GerarNFSe();
            enviou = EnviarNFSe();
        } catch (...) {
            // Any exception drops the edit and goes on to the caller, so the note is not left half
            // changed in edit mode.
            Desistir();
            throw;
        }
        // The NFS-e the city authorised is saved at once; a refused sending
        // leaves the note as it was, shown on the screen for its query (a
        // city that has not converted the RPS yet), but for the protocol of
        // a batch the city received.
        if (!enviou && rtl::Trim(N.FieldByName("NFE_RECIBO")->AsString()).empty()) Desistir(true);
        // The state is tested because the edit may have been dropped just above. When the note is
        // still in edit, a save that fails stops the road before the vault, the e-mail and the
        // printing.
        if (db::InEditModes(N.State()) && !Gravar()) rtl::Abort();
        // Read again after the save. A note still of model 3R may have an XML here too, that of
        // the RPS kept with a protocol; the model test keeps it out of the vault and the e-mail.
        const std::string xml = GetXMLNota();
        if (!xml.empty() && N.FieldByName("MODELO")->AsString() == "3E") {
            EnviarCofreXML(xml, "3E", std::to_string(N.FieldByName("NUMERO")->AsLargeInt()));
            std::string emails;
            GetEmailDestinatario(emails);
            if (!emails.empty() && TParametros(FBancoDados).GetEnviarNFSeEmailAuto()) {
                // The NFS-e is already saved at this point, so a failed e-mail is only reported,
                // and an abort from it is swallowed: the printing below goes on in both cases.
                try {
                    EnviarEmailNFSe(emails);
                } catch (const rtl::EAbort&) {
                } catch (const std::exception& e) {
                    ui::MessageDlg(rtl::Format("Não foi possível enviar a NFS-e por e-mail.\r\n\r\nMensagem: %s",
                                               {std::string(e.what())}),
                                   ui::mtError, ui::mbOK);
                }
            }
        }
    }
    // Tested again because the sending may have changed both the model and the document. An RPS
    // not yet converted has nothing to print.
    if (N.FieldByName("MODELO")->AsString() != "3E" || GetXMLNota().empty()) return;
    ModuloImpressaoNFSe().Imprimir(GetIDNotaFiscal(), Opcao);
}

void TDMNotasFiscais::EnviarEmailNFSe(const std::string& Enderecos) {
    TDataSet& N = TabelaPrincipal;
    // An edit in progress ends it without a message, since what is sent is found by the note's ID
    // and not by what is on the screen.
    if (!N.Active() || N.IsEmpty() || db::InEditModes(N.State())) return;
    if (GetXMLNota().empty()) throw rtl::Exception("NFS-e não foi gerada");
    std::string destinatario;
    // The attachment list is passed on empty: this method adds nothing to it.
    rtl::TStringList anexos, cc;
    // Fills the main recipient and the copy list from the one text of addresses.
    destinatariosEmail(Enderecos, destinatario, cc);
    ModuloImpressaoNFSe().EnviarEmail(GetIDNotaFiscal(), destinatario, anexos, cc);
}

}  // namespace quarv
