/*
 * Turns the CT-e component's settings, loaded documents and events into service addresses, schema
 * names, QR-code links, contingency codes and web-service calls. Addresses and versions come from
 * the services table through the TREZoDFe base, so the constructor registers that table before it
 * creates the requests. Consultar, EnviarEvento and DistribuicaoDFe fill a request object held by
 * WebServices, run it and hand its Msg to GerarException on failure. Those objects are reused, so
 * a value set by one call stays until it is overwritten.
 */
#include "fiscal/cte/REZoCTe.h"

#include <cmath>
#include <cstdio>

#include "fiscal/cte/CTeServicos.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/REZoCTeDACTEClass.h"
#include "fiscal/cte/REZoCTeWebServices.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using namespace cte;

// FWebServices is declared after FConhecimentos and so is destroyed first: the list still exists
// while the requests are torn down.
TREZoCTe::TREZoCTe()
    : TREZoDFe([](TREZoDFe* owner) { return std::make_unique<TConfiguracoesCTe>(owner); }),
      FConhecimentos(std::make_unique<TConhecimentos>(*this)) {
    RegistrarServicosCTe();
    FWebServices = std::make_unique<TWebServices>(*this);
}

TREZoCTe::~TREZoCTe() {
    if (FDACTE) FDACTE->ComponenteDesligado();
}

void TREZoCTe::SetDACTE(TREZoCTeDACTEClass* d) {
    if (d == FDACTE) return;
    TREZoCTeDACTEClass* anterior = FDACTE;
    // The new link is stored before either printout is called, so a call that comes back here with
    // the same printout ends at the first test instead of looping.
    FDACTE = d;
    if (anterior && anterior->REZoCTE() == this) anterior->ComponenteDesligado();
    if (d && d->REZoCTE() != this) d->SetREZoCTE(this);
}

TREZoCTeDACTEClass& TREZoCTe::DACTEObrigatorio() const {
    if (!FDACTE) throw EREZoCTeException("Componente DACTE não associado.");
    return *FDACTE;
}

void TREZoCTe::ImprimirEvento() { DACTEObrigatorio().ImprimirEVENTO(nullptr); }
void TREZoCTe::ImprimirEventoPDF() { DACTEObrigatorio().ImprimirEVENTOPDF(nullptr); }

void TREZoCTe::SetStatus(TStatusREZoCTe s) {
    if (s == FStatus) return;
    FStatus = s;
    if (OnStatusChange) OnStatusChange();
}

std::string TREZoCTe::GetNomeModeloDFe() const { return ModeloCTeToPrefixo(Configuracoes().Geral().ModeloDF()); }
std::string TREZoCTe::GetNameSpaceURI() const { return std::string(NAME_SPACE_CTE); }

std::string TREZoCTe::ObterNomeSchema(std::string_view servico) const {
    bool ok = false;
    const TServicoCTe s = StrToServicoCTe(ok, servico);
    return ok ? SchemaCTeToStr(ServicoCTeToSchema(s)) : std::string();
}

void TREZoCTe::EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                           const rtl::TStringList* sCC, const rtl::TStringList* anexos, const std::string* stream,
                           std::string_view nomeArq, const rtl::TStringList* sReplyTo, const rtl::TStringList* sBCC) {
    SetStatus(stCTeEmail);
    try {
        TREZoDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, stream, nomeArq, sReplyTo, sBCC);
    } catch (...) {
        // The failure path returns to idle too, otherwise a failed message would leave the
        // component showing stCTeEmail; the exception then goes on to the caller.
        SetStatus(stCTeIdle);
        throw;
    }
    SetStatus(stCTeIdle);
}

std::string TREZoCTe::GetUFFormaEmissao() const {
    const TConfiguracoesCTe& c = Configuracoes();
    switch (c.Geral().FormaEmissao) {
    case teSVCAN: return "SVC-AN";
    case teSVCRS: return "SVC-RS";
    case teSVCSP: return "SVC-SP";
    // For EPEC the numeric state code picks the authoriser: 35 gives SVC-RS and 43 gives SVC-SP. A
    // code outside both lists gives an empty name.
    case teDPEC: {
        const int uf = c.WebServices().UFCodigo();
        if (uf == 26 || uf == 35 || uf == 50 || uf == 51) return "SVC-RS";
        if ((uf >= 11 && uf <= 17) || (uf >= 21 && uf <= 25) || (uf >= 27 && uf <= 29) || (uf >= 31 && uf <= 33) ||
            (uf >= 41 && uf <= 43) || uf == 52 || uf == 53)
            return "SVC-SP";
        return {};
    }
    default: return c.WebServices().UF();
    }
}

void TREZoCTe::LerServicoDeParams(TServicoCTe layout, double& versao, std::string& url) {
    versao = VersaoCTeToDbl(Configuracoes().Geral().VersaoDF());
    url.clear();
    TREZoDFe::LerServicoDeParams(GetNomeModeloDFe(), GetUFFormaEmissao(), Configuracoes().WebServices().Ambiente,
                                 ServicoCTeToStr(layout), versao, url);
}

std::string TREZoCTe::LerVersaoDeParams(TServicoCTe layout) {
    const TConfiguracoesCTe& c = Configuracoes();
    // Looks under the configured state whatever the emission form, unlike LerServicoDeParams,
    // which asks GetUFFormaEmissao.
    const double v = TREZoDFe::LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente,
                                                 ServicoCTeToStr(layout), VersaoCTeToDbl(c.Geral().VersaoDF()));
    return rtl::NumberToText(v, 2);
}

TSchemaCTe TREZoCTe::IdentificaSchemaModal(std::string_view xml) const {
    const size_t a = xml.find("<infModal");
    const size_t b = xml.find("</infModal>");
    if (a == std::string_view::npos || b == std::string_view::npos || b < a) return schErro;
    const std::string t = rtl::Trim(xml.substr(a, b - a));
    // The names include their closing bracket, so rodo cannot match rodoOS and the order of the
    // table does not matter.
    static constexpr std::pair<std::string_view, TSchemaCTe> modais[] = {
        {"<rodo>", schcteModalRodoviario}, {"<rodoOS>", schcteModalRodoviarioOS}, {"<aereo>", schcteModalAereo},
        {"<aquav>", schcteModalAquaviario}, {"<duto>", schcteModalDutoviario}, {"<ferrov>", schcteModalFerroviario},
        {"<multimodal>", schcteMultiModal}};
    for (const auto& [tag, s] : modais)
        if (t.find(tag) != std::string::npos) return s;
    return schErro;
}

std::string TREZoCTe::GerarNomeArqSchema(TServicoCTe layout, double versao) {
    const std::string nome = ObterNomeSchema(ServicoCTeToStr(layout));
    if (nome.empty()) return {};
    double v = versao;
    return LerVersoesSchemas(nome, v);
}

std::string TREZoCTe::GerarNomeArqSchemaModal(std::string_view xml, double versao) const {
    if (versao == 0) return {};
    return rtl::IncludeTrailingPathDelimiter(Configuracoes().Arquivos().PathSchemas()) +
           SchemaCTeToStr(IdentificaSchemaModal(xml)) + "_v" + rtl::NumberToText(versao, 2) + ".xsd";
}

std::string TREZoCTe::GerarNomeArqSchemaEvento(TSchemaCTe schema, double versao) const {
    if (versao == 0) return {};
    return rtl::IncludeTrailingPathDelimiter(Configuracoes().Arquivos().PathSchemas()) + SchemaCTeToStr(schema) +
           "_v" + rtl::NumberToText(versao, 2) + ".xsd";
}

std::string TREZoCTe::GetURLQRCode(int cUF, TpcnTipoAmbiente tpAmb, TpcnTipoEmissao tpEmis, std::string_view chave,
                                   double versao) {
    std::string url = LerURLDeParams("CTe", CodigoUFParaUF(cUF), tpAmb, "URL-QRCode", versao);
    if (url.find('?') == std::string::npos) url += "?";
    const std::string digitos = rtl::SomenteNumeros(chave);
    url += "chCTe=" + digitos + "&tpAmb=" + TipoAmbienteParaStr(tpAmb);
    if (tpEmis == teDPEC || tpEmis == teFSDA) {
        // The certificate has to be loaded before CalcHash can sign with it. What is signed is the
        // key's digits, not the whole address, so the signature can be checked against chCTe.
        SSL().CarregarCertificado();
        url += "&sign=" + rtl::Trim(SSL().CalcHash(digitos, dgstSHA1, true));
    }
    return url;
}

std::string TREZoCTe::GetURLConsultaCTe(int cUF, TpcnTipoAmbiente tpAmb, double versao) {
    return LerURLDeParams("CTe", CodigoUFParaUF(cUF), tpAmb, "URL-ConsultaCTe", versao);
}

// Weighs 35 digits and takes modulo 11: thirty-five ones add up to 185, 185 % 11 = 9 and the digit
// is 11 - 9 = 2; remainders 0 and 1 give 0. Under 35 digits it returns false with digito 0; with
// more, the digit comes from the first 35 but the result is still false.
bool TREZoCTe::GerarDigitoContingencia(int& digito, std::string_view texto) {
    static constexpr std::string_view pesos = "43298765432987654329876543298765432";
    digito = 0;
    const std::string d = rtl::SomenteNumeros(texto);
    if (d.size() < 35) return false;
    int soma = 0;
    for (size_t i = 0; i < 35; ++i) soma += (d[i] - '0') * (pesos[i] - '0');
    const int r = soma % 11;
    digito = r < 2 ? 0 : 11 - r;
    return d.size() == 35;
}

// Lays out 35 digits: state (2), emission form (1), taker's document (14), service value in cents
// (14), two ICMS flags (1 each) and day of issue (2). GerarDigitoContingencia then supplies the
// last one.
std::string TREZoCTe::GerarChaveContingencia(const TCTe& c) {
    // The taker: the CT-e OS's, the toma4 party, or the party toma3 names.
    std::string uf, doc;
    int cMun = 0;
    // The order decides: model 67 takes toma; otherwise a toma4 with a document number wins over
    // toma03, whatever party toma03 names.
    if (c.ide.mod == 67) {
        uf = c.toma.enderToma.UF;
        cMun = c.toma.enderToma.cMun;
        doc = c.toma.CNPJCPF;
    } else if (!rtl::Trim(c.ide.toma4.CNPJCPF).empty()) {
        uf = c.ide.toma4.enderToma.UF;
        cMun = c.ide.toma4.enderToma.cMun;
        doc = c.ide.toma4.CNPJCPF;
    } else {
        switch (c.ide.toma03.toma) {
        case tmExpedidor: uf = c.exped.enderExped.UF, cMun = c.exped.enderExped.cMun, doc = c.exped.CNPJCPF; break;
        case tmRecebedor: uf = c.receb.enderReceb.UF, cMun = c.receb.enderReceb.cMun, doc = c.receb.CNPJCPF; break;
        case tmDestinatario: uf = c.dest.enderDest.UF, cMun = c.dest.enderDest.cMun, doc = c.dest.CNPJCPF; break;
        default: uf = c.rem.enderReme.UF, cMun = c.rem.enderReme.cMun, doc = c.rem.CNPJCPF; break;
        }
    }
    // A taker abroad has no Brazilian municipality or tax number, so 99 and fourteen zeros stand
    // in for them.
    const bool exterior = uf == "EX";
    std::string k = exterior ? "99" : std::to_string(cMun).substr(0, 2);
    const TpcnTipoEmissao t = c.ide.tpEmis;
    k += (t == teContingencia || t == teDPEC) ? "2" : t == teFSDA ? "5" : "0";
    doc = exterior ? std::string() : rtl::Trim(doc);
    // An 11-digit CPF gets three zeros in front so that the field keeps its 14 places.
    if (doc.size() < 14) doc.insert(0, 14 - doc.size(), '0');
    k += doc.substr(0, 14);
    char v[32];
    // Rounded, not truncated: 1.15 * 100 is 114.99999999999999 in binary and would lose a cent.
    // 1234.56 becomes 00000000123456.
    std::snprintf(v, sizeof v, "%014lld", static_cast<long long>(std::llround(c.vPrest.vTPrest.ToDouble() * 100)));
    k += v;
    k += c.imp.ICMS.ICMS00.vICMS != 0 ? "1" : "2";
    k += c.imp.ICMS.ICMSOutraUF.vICMSOutraUF != 0 ? "1" : "2";
    k += rtl::FormatDateTime("dd", c.ide.dhEmi);
    int digito = 0;
    GerarDigitoContingencia(digito, k);
    return k + std::to_string(digito);
}

bool TREZoCTe::Consultar(std::string_view chave, bool extrairEventos) {
    if (Conhecimentos().Count() == 0 && chave.empty()) {
        GerarException("ERRO: Nenhum CT-e ou Chave Informada!");
        return false;
    }
    TCTeConsulta& q = WebServices().Consulta;
    auto uma = [&](std::string_view k) {
        q.SetCTeChave(k);
        q.ExtrairEventos = extrairEventos;
        // Whatever answered, a failed query is not a success.
        if (!q.Executar()) {
            GerarException(q.Msg);
            return false;
        }
        return true;
    };
    if (!chave.empty()) {
        // chave is a view read after this clear, so its text must not belong to a loaded document.
        Conhecimentos().Clear();
        return uma(chave);
    }
    bool ok = true;
    // uma stands on the left of && so that the remaining documents are still queried after one has
    // failed.
    for (int i = 0; i < Conhecimentos().Count(); ++i) ok = uma(Conhecimentos()[i].NumID()) && ok;
    return ok;
}

bool TREZoCTe::EnviarEvento(int64_t idLote) {
    const int n = EventoCTe().Evento.Count();
    if (n < 1) {
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
        return false;
    }
    if (n > 20) {
        GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                       std::to_string(n));
        return false;
    }
    WebServices().EnvEvento.idLote = idLote;
    for (int i = 0; i < n; ++i) {
        TInfEvento& ev = EventoCTe().Evento[i].InfEvento;
        if (ev.nSeqEvento == 0) ev.nSeqEvento = 1;
        ev.tpAmb = Configuracoes().WebServices().Ambiente;
        // With no documents loaded, the caller must have filled in the key, CNPJ and protocol
        // itself.
        if (Conhecimentos().Count() == 0) continue;
        const std::string chave = rtl::SomenteNumeros(ev.chCTe);
        Conhecimento* doc = nullptr;
        if (chave.empty()) {
            doc = &Conhecimentos()[0];
        } else {
            for (int k = 0; k < Conhecimentos().Count() && !doc; ++k)
                if (Conhecimentos()[k].NumID() == chave) doc = &Conhecimentos()[k];
        }
        if (!doc) {
            GerarException("Não existe CTe com a chave [" + ev.chCTe + "] carregado");
            continue;
        }
        if (rtl::Trim(ev.CNPJ).empty()) ev.CNPJ = doc->CTe().emit.CNPJ;
        // Filled in before the protocol search, which queries by ev.chCTe.
        if (chave.empty()) ev.chCTe = doc->NumID();
        if (ev.tpEvento == teCancelamento && rtl::Trim(ev.detEvento.nProt).empty()) {
            ev.detEvento.nProt = doc->CTe().protCTe.nProt;
            // The loaded protocol is tried first; the authority is asked only when the document
            // has none, and a failed query stops the sending.
            if (rtl::Trim(ev.detEvento.nProt).empty()) {
                TCTeConsulta& q = WebServices().Consulta;
                q.SetCTeChave(ev.chCTe);
                if (!q.Executar()) {
                    GerarException(q.Msg);
                    return false;
                }
                ev.detEvento.nProt = q.Protocolo;
            }
        }
    }
    const bool ok = WebServices().EnvEvento.Executar();
    if (!ok) GerarException(WebServices().EnvEvento.Msg);
    return ok;
}

bool TREZoCTe::DistribuicaoDFe(int cUFAutor, std::string_view CNPJCPF, std::string_view ultNSU, std::string_view NSU,
                               std::string_view chCTe) {
    cte::TDistribuicaoDFe& d = WebServices().DistribuicaoDFe;
    // All five fields are written, blanks included, so an NSU or key from an earlier call cannot
    // narrow this one.
    d.cUFAutor = cUFAutor;
    d.CNPJCPF = CNPJCPF;
    d.ultNSU = ultNSU;
    d.NSU = NSU;
    d.chCTe = chCTe;
    const bool ok = d.Executar();
    if (!ok) GerarException(d.Msg);
    return ok;
}

}  // namespace quarv
