/*
 * Checks and completes requests about NF-e and NFC-e documents, hands them to the web-service
 * objects, and builds the schema names, contingency keys and QR-code links that go with them. The
 * model, state, environment and versions come from the shared Configuracoes() at the moment of
 * each lookup. Sending, querying and event operations work on the loaded notes and leave their
 * answers in the objects of WebServices(), which later calls reuse. Printouts are referred to but
 * not owned, so the component tells them when it ends. The improper-use block is not held per
 * component: one table, guarded by a mutex, serves the whole program.
 */
#include "fiscal/nfe/REZoNFe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfe/NFeServicos.h"
#include "fiscal/nfe/REZoDFeDANFeReport.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

std::string Decimal2(rtl::Currency v) { return rtl::NumberToText(v.ToDouble(), 2); }

// Pads with zeros to at least n characters and never cuts: Zeros(7, 6) gives "000007", while a
// longer number keeps all its digits.
std::string Zeros(int64_t v, int n) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", n, static_cast<long long>(v));
    return b;
}

}  // namespace

// The base receives a factory that builds TConfiguracoesNFe; the static_cast in Configuracoes()
// relies on exactly that type.
TREZoNFe::TREZoNFe()
    : TREZoDFe([](TREZoDFe* owner) { return std::make_unique<TConfiguracoesNFe>(owner); }),
      FNotasFiscais(std::make_unique<TNotasFiscais>(*this)) {
    RegistrarServicosNFe();
    FWebServices = std::make_unique<TWebServices>(*this);
}

// SetDANFE does not add to FImpressoes, so the current printout is told separately. One that is in
// both places hears twice, which does no harm because ComponenteDestruido only clears its pointer.
TREZoNFe::~TREZoNFe() {
    if (FDANFE) FDANFE->ComponenteDestruido();
    for (TREZoDFeDANFeReport* d : FImpressoes) d->ComponenteDestruido();
}

// Each printout is held once, however often it links itself. The pointer must stay valid until
// DesligarImpressao, because the destructor calls through every entry.
void TREZoNFe::LigarImpressao(TREZoDFeDANFeReport* v) {
    if (std::find(FImpressoes.begin(), FImpressoes.end(), v) == FImpressoes.end()) FImpressoes.push_back(v);
}

void TREZoNFe::DesligarImpressao(TREZoDFeDANFeReport* v) {
    FImpressoes.erase(std::remove(FImpressoes.begin(), FImpressoes.end(), v), FImpressoes.end());
}

TREZoDFeDANFeReport& TREZoNFe::DANFEObrigatorio() const {
    if (!FDANFE) throw EREZoNFeException("Componente DANFE não associado.");
    return *FDANFE;
}

void TREZoNFe::ImprimirEvento() { DANFEObrigatorio().ImprimirEVENTO(nullptr); }
void TREZoNFe::ImprimirEventoPDF() { DANFEObrigatorio().ImprimirEVENTOPDF(nullptr); }

// The new status is stored before the handler runs, so a handler that reads Status() sees it.
// Setting the current status again notifies nobody.
void TREZoNFe::SetStatus(TStatusREZoNFe s) {
    if (s == FStatus) return;
    FStatus = s;
    if (OnStatusChange) OnStatusChange();
}

std::string TREZoNFe::GetNomeModeloDFe() const {
    return Configuracoes().Geral().ModeloDF() == moNFCe ? "NFCe" : "NFe";
}

std::string TREZoNFe::GetNameSpaceURI() const { return std::string(NAME_SPACE_NFE); }

// An unknown service gives an empty name, which GerarNomeArqSchema passes on as "no schema file".
std::string TREZoNFe::ObterNomeSchema(std::string_view servico) const {
    bool ok = false;
    const TLayOut l = ServicoParaLayOut(ok, servico);
    return ok ? SchemaNFeParaStr(LayOutParaSchema(l)) : std::string();
}

bool TREZoNFe::EhAutorizacao(TpcnVersaoDF versao, TpcnModeloDF modelo, int ufCodigo) {
    if (modelo == moNFCe && versao == ve310) return ufCodigo != 13;
    return versao == ve310 || versao == ve400;
}

std::string TREZoNFe::GerarNomeArqSchema(TLayOut layOut, double versaoServico) {
    const std::string nome = ObterNomeSchema(LayOutParaServico(layOut));
    if (nome.empty()) return {};
    double versao = versaoServico;
    return LerVersoesSchemas(nome, versao);
}

// Version 0 means there is no schema and gives an empty path. Only the EPEC schema carries the
// model name, so NF-e and NFC-e use different files for that event; version 1 ends the name in
// "_v1.00.xsd".
std::string TREZoNFe::GerarNomeArqSchemaEvento(TSchemaNFe schemaEvento, double versaoServico) const {
    if (versaoServico == 0) return {};
    const std::string v = rtl::NumberToText(versaoServico, 2);
    std::string nome = SchemaEventoParaStr(schemaEvento);
    if (schemaEvento == schEnvEPEC) nome += GetNomeModeloDFe();
    return rtl::IncludeTrailingPathDelimiter(Configuracoes().Arquivos().PathSchemas()) + nome + "_v" + v + ".xsd";
}

// Modulo 11 with weights that run 2 to 9 from the right and start again. Thirty-four zeros
// followed by a 1 sum to 2, so the digit is 11 - 2 = 9; remainders 0 and 1 give 0. Since 0 is also
// a proper digit, the result alone does not reveal bad input.
int DigitoChaveContingencia(std::string_view digitos) {
    static constexpr std::string_view pesos = "43298765432987654329876543298765432";
    if (digitos.size() != 35) return 0;
    int soma = 0;
    for (size_t i = 0; i < 35; ++i) {
        if (digitos[i] < '0' || digitos[i] > '9') return 0;
        soma += (digitos[i] - '0') * (pesos[i] - '0');
    }
    const int r = soma % 11;
    return r <= 1 ? 0 : 11 - r;
}

// The parts must add up to 35 digits before the check digit: state 2, emission type 1, recipient
// 14, total 14, ICMS flag 1, ST flag 1, day 2. Changing any width makes DigitoChaveContingencia
// answer 0.
std::string TREZoNFe::GerarChaveContingencia(const TNFe& nfe) {
    std::string k;
    const bool exterior = nfe.Dest.EnderDest.UF == "EX";
    // A recipient abroad counts as state 99. Otherwise the state is the first two digits of a
    // municipality code, the recipient's on outgoing notes and the issuer's on the others: 3550308
    // gives "35".
    if (exterior)
        k = "99";
    else
        k = std::to_string(nfe.Ide.tpNF == tnSaida ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun).substr(0, 2);
    const TpcnTipoEmissao t = nfe.Ide.tpEmis;
    k += (t == teContingencia || t == teFSDA || t == teSVCAN || t == teSVCRS) ? TipoEmissaoParaStr(t) : "0";
    std::string dest = rtl::Trim(nfe.Dest.CNPJCPF);
    // A recipient abroad ends up as fourteen zeros, and an 11-digit CPF gets three zeros in front.
    if (exterior) dest.clear();
    if (dest.size() < 14) dest.insert(0, 14 - dest.size(), '0');
    k += dest.substr(0, 14);
    // The total goes in as whole cents, so 1234.56 becomes "00000000123456". Rounding matters: in
    // binary floating point 0.29 * 100 falls just below 29, and cutting it off would lose a cent.
    k += Zeros(std::llround(nfe.Total.ICMSTot.vNF.ToDouble() * 100), 14);
    k += nfe.Total.ICMSTot.vICMS != 0 ? "1" : "2";
    k += nfe.Total.ICMSTot.vST != 0 ? "1" : "2";
    k += rtl::FormatDateTime("dd", nfe.Ide.dEmi);
    return k + std::to_string(DigitoChaveContingencia(k));
}

// Looks up under the configured state even in SVC contingency, unlike LerServicoDeParams, which
// swaps the state for the SVC entry.
std::string TREZoNFe::LerVersaoDeParams(TLayOut layOut) {
    const TConfiguracoesNFe& c = Configuracoes();
    const double v = TREZoDFe::LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(),
                                                 c.WebServices().Ambiente, LayOutParaServico(layOut),
                                                 VersaoDFParaDbl(c.Geral().VersaoDF()));
    return rtl::NumberToText(v, 2);
}

void TREZoNFe::LerServicoDeParams(TLayOut layOut, double& versao, std::string& url, std::string& servico,
                                  std::string& soapAction) {
    const TConfiguracoesNFe& c = Configuracoes();
    std::string uf = c.WebServices().UF();
    if (c.Geral().FormaEmissao == teSVCAN) uf = "SVC-AN";
    if (c.Geral().FormaEmissao == teSVCRS) uf = "SVC-RS";
    // versao enters the lookup holding the configured layout version, while the texts are emptied
    // first so that nothing from an earlier call remains in the caller's variables.
    versao = VersaoDFParaDbl(c.Geral().VersaoDF());
    url.clear();
    servico.clear();
    soapAction.clear();
    TREZoDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, c.WebServices().Ambiente, LayOutParaServico(layOut), versao,
                                 url, servico, soapAction);
}

// ---------------------------------------------------------------------------
// NFC-e QR code

TpcnVersaoQrCode TREZoNFe::AjustarVersaoQRCode(TpcnVersaoQrCode q, TpcnVersaoDF versaoXML) {
    // Only layout 4.00 has a choice of QR version, with version 1 as the minimum; other layouts
    // get veqr000, which VersaoQR turns into 0 for the address lookup.
    if (versaoXML != ve400) return veqr000;
    return q < veqr100 ? veqr100 : q;
}

double TREZoNFe::VersaoQR(TpcnVersaoQrCode q) const {
    switch (q) {
        case veqr100: return 1;
        case veqr200: return 2;
        case veqr300: return 3;
        default: return 0;
    }
}

std::string TREZoNFe::GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente ambiente, double versao) {
    bool ok = false;
    const TpcnVersaoQrCode q =
        AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblParaVersaoDF(ok, versao));
    return LerURLDeParams("NFCe", CodigoUFParaUF(cUF), ambiente, "URL-ConsultaNFCe", VersaoQR(q));
}

// An identifier that is empty, zero or not a number counts as not configured. Version 1 wants it
// padded ("000001"), version 2 bare ("1"); the callers put the same text into both the hash and
// the address.
std::string TREZoNFe::TokenCSC(TpcnVersaoQrCode q) const {
    const TGeralConfNFe& g = Configuracoes().Geral();
    if (g.CSC().empty() || rtl::StrToIntDef(g.IdCSC(), 0) == 0)
        throw EREZoNFeException(
            "CSC e identificador do CSC não configurados: o QR-Code da NFC-e exige o código de segurança do "
            "contribuinte fornecido pela SEFAZ");
    const int id = rtl::StrToIntDef(g.IdCSC(), 0);
    return q < veqr200 ? Zeros(id, 6) : std::to_string(id);
}

std::string TREZoNFe::GetURLQRCode(int cUF, TpcnTipoAmbiente ambiente, std::string_view chaveNFe,
                                   std::string_view destinatario, rtl::TDateTime dataHoraEmissao,
                                   rtl::Currency valorTotalNF, rtl::Currency valorTotalICMS,
                                   std::string_view digestValue, double versao) {
    bool ok = false;
    TpcnVersaoQrCode q = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblParaVersaoDF(ok, versao));
    if (q == veqr300) q = veqr200;   // version 3 comes only from the note itself
    const std::string chave = rtl::SomenteNumeros(chaveNFe);
    const std::string amb = TipoAmbienteParaStr(ambiente);
    // These states get the hexadecimal texts in lower case, the others in upper case. The choice
    // must be made before hashing, since the hash covers the encoded text.
    const bool minusculas = cUF == 35 || cUF == 41 || cUF == 50;
    const std::string H2 = rtl::HexEncode(digestValue, !minusculas);
    const std::string T = TokenCSC(q);
    const std::string& C = Configuracoes().Geral().CSC();
    const std::string base =
        LerURLDeParams("NFCe", CodigoUFParaUF(cUF), ambiente, "URL-QRCode", q == veqr200 ? 2.0 : VersaoQR(q));
    if (q == veqr200) {
        std::string p = chave + "|2|" + amb + "|";
        // The 35th digit of the access key is the emission type. With 9 there, the day, total and
        // digest join the parameters; otherwise the key, version and environment are enough. The
        // length test keeps a short key from being read past its end.
        if (chave.size() >= 35 && chave[34] == '9')
            p += rtl::FormatDateTime("dd", dataHoraEmissao) + "|" + Decimal2(valorTotalNF) + "|" + H2 + "|";
        // The CSC follows the identifier without a separator and enters only the hash, never the
        // address. p already ends in "|", so p + T is exactly the text that the address shows.
        const std::string hash = rtl::SHA1Hex(p + T + C, true);
        return base + (base.find("?p=") == std::string::npos ? "?p=" : "") + p + T + "|" + hash;
    }
    const TTimeZoneConf& fuso = Configuracoes().WebServices().TimeZoneConf;
    const std::string dh = DataHoraParaStrUTC(dataHoraEmissao, CodigoUFParaUF(cUF), fuso);
    const std::string H1 = rtl::HexEncode(dh, !minusculas);
    std::string p = "chNFe=" + chave + "&nVersao=100&tpAmb=" + amb;
    const std::string dest = rtl::Trim(destinatario);
    // Without an identified consumer the whole cDest parameter is left out, from the hash as well
    // as from the address.
    if (!dest.empty()) p += "&cDest=" + dest;
    p += "&dhEmi=" + H1 + "&vNF=" + Decimal2(valorTotalNF) + "&vICMS=" + Decimal2(valorTotalICMS) + "&digVal=" + H2 +
         "&cIdToken=";
    const std::string hash = rtl::SHA1Hex(p + T + C, true);
    return base + (base.find('?') == std::string::npos ? "?" : "&") + p + T + "&cHashQRCode=" + hash;
}

std::string TREZoNFe::GetURLQRCode(const TNFe& nfe) {
    const std::string chave = rtl::SomenteNumeros(nfe.infNFe.ID());
    std::string dest = rtl::Trim(nfe.Dest.idEstrangeiro);
    if (dest.empty()) dest = rtl::SomenteNumeros(nfe.Dest.CNPJCPF);
    bool ok = false;
    const TpcnVersaoDF versaoXML = DblParaVersaoDF(ok, nfe.infNFe.Versao);
    const TpcnVersaoQrCode q = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, versaoXML);
    // Versions below 3 go through the overload that works from values and so need a CSC; version 3
    // below never calls TokenCSC.
    if (q != veqr300)
        return GetURLQRCode(nfe.Ide.cUF, nfe.Ide.tpAmb, chave, dest, nfe.Ide.dEmi, nfe.Total.ICMSTot.vNF,
                            nfe.Total.ICMSTot.vICMS, nfe.signature.DigestValue, nfe.infNFe.Versao);
    std::string p = chave + "|3|" + TipoAmbienteParaStr(nfe.Ide.tpAmb);
    if (chave.size() >= 35 && chave[34] == '9') {
        const std::string doc = rtl::SomenteNumeros(nfe.Dest.CNPJCPF);
        std::string k;
        // The recipient's kind is 1 for 14 digits, 2 for 11 and 3 for a foreign identifier, and
        // stays empty when there is none. The foreign identifier wins over the others, matching
        // the order in which dest was chosen above.
        if (doc.size() == 14) k = "1";
        if (doc.size() == 11) k = "2";
        if (!rtl::Trim(nfe.Dest.idEstrangeiro).empty()) k = "3";
        p += "|" + rtl::FormatDateTime("dd", nfe.Ide.dEmi) + "|" + Decimal2(nfe.Total.ICMSTot.vNF) + "|" + k + "|" +
             dest;
        // The signature covers p as it stands before this line, without the "|" that introduces
        // the signature itself.
        p += "|" + SSL().CalcHash(p, dgstSHA1, true);
    }
    const std::string base = LerURLDeParams("NFCe", CodigoUFParaUF(nfe.Ide.cUF), nfe.Ide.tpAmb, "URL-QRCode", 3.0);
    return base + (base.find("?p=") == std::string::npos ? "?p=" : "") + p;
}

}  // namespace quarv

namespace quarv {

bool TREZoNFe::Enviar(const std::string& lote, bool sincrono, bool zipado) {
    // Both answers are cleared before the checks, so a refused batch does not leave the results of
    // an earlier one to be read.
    WebServices().Enviar.Clear();
    WebServices().Retorno.Clear();
    const int n = NotasFiscais().Count();
    if (n == 0) GerarException("ERRO: Nenhuma NF-e adicionada ao Lote");
    if (n > 50)
        GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: " +
                       std::to_string(n));
    // Signing precedes validation so that the notes are validated in the form in which they are
    // sent.
    NotasFiscais().Assinar(false);
    NotasFiscais().Validar();
    return WebServices().Envia(lote, sincrono, zipado);
}

bool TREZoNFe::Consultar(std::string_view chave, bool extrairEventos) {
    if (NotasFiscais().Count() == 0 && chave.empty())
        GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
    TNFeConsulta& c = WebServices().Consulta;
    c.ExtrairEventos = extrairEventos;
    // An answer that could not be read is no answer: false (when the log
    // handler took its error) instead of success.
    if (!chave.empty()) {
        // The list is emptied before the key is read, so chave must not point into text owned by a
        // loaded note.
        NotasFiscais().Clear();
        c.SetNFeChave(chave);
        c.Executar();
        return c.cStat != 0;
    }
    // One unanswered note makes the result false, but the remaining notes are still queried. The
    // same Consulta object serves them all, so its fields afterwards belong to the last note.
    bool lidas = true;
    for (int i = 0; i < NotasFiscais().Count(); ++i) {
        c.SetNFeChave(NotasFiscais()[i].NumID());
        c.Executar();
        lidas = lidas && c.cStat != 0;
    }
    return lidas;
}

bool TREZoNFe::EnviarEvento(int64_t idLote) {
    TEventoNFe& lote = EventoNFe();
    const int n = lote.Evento.Count();
    if (n == 0) GerarException("ERRO: Nenhum Evento adicionado ao Lote");
    if (n > 20)
        GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                       std::to_string(n));
    TWebServices& ws = WebServices();
    ws.EnvEvento.idLote = idLote;
    for (int i = 0; i < n; ++i) {
        TInfEvento& e = lote.Evento[i].InfEvento;
        if (e.nSeqEvento == 0) e.nSeqEvento = 1;
        e.tpAmb = Configuracoes().WebServices().Ambiente;
        // With no notes loaded nothing more can be filled in, so the caller must supply the
        // issuer, key and protocol.
        if (NotasFiscais().Count() == 0) continue;
        const std::string chave = rtl::SomenteNumeros(e.chNFe);
        NotaFiscal* nota = nullptr;
        for (int k = 0; k < NotasFiscais().Count() && !nota; ++k)
            if (NotasFiscais()[k].NumID() == chave) nota = &NotasFiscais()[k];
        // A key that matches no loaded note is an error, whereas an event without a key takes the
        // first note. Values the caller already gave are kept; only blank ones are filled below.
        if (!chave.empty() && !nota) GerarException("Não existe NFe com a chave [" + chave + "] carregada");
        if (!nota) nota = &NotasFiscais()[0];
        if (rtl::Trim(e.CNPJ).empty()) e.CNPJ = nota->NFe().Emit.CNPJCPF;
        if (chave.empty()) e.chNFe = nota->NumID();
        // A cancellation needs the authorisation protocol. The note's own is tried first and the
        // authority is asked only if that is blank; the key filled in just above is what the query
        // uses, and the query replaces what Consulta held.
        if (e.tpEvento == teCancelamento && rtl::Trim(e.detEvento.nProt).empty()) {
            e.detEvento.nProt = nota->NFe().procNFe.nProt;
            if (rtl::Trim(e.detEvento.nProt).empty()) {
                // The protocol comes from the authority.
                TNFeConsulta& c = ws.Consulta;
                c.SetNFeChave(e.chNFe);
                if (!c.Executar()) GerarException(c.Msg);
                e.detEvento.nProt = c.Protocolo;
            }
        }
    }
    const bool ok = ws.EnvEvento.Executar();
    if (!ok) GerarException(ws.EnvEvento.Msg);
    return ok;
}

}  // namespace quarv

namespace quarv {

// All five fields are assigned on every call, blanks included, so an NSU or key from an earlier
// request cannot slip into this one.
bool TREZoNFe::DistribuicaoDFe(int cUFAutor, std::string_view CNPJCPF, std::string_view ultNSU, std::string_view NSU,
                               std::string_view chNFe) {
    TDistribuicaoDFe& d = WebServices().DistribuicaoDFe;
    d.cUFAutor = cUFAutor;
    d.CNPJCPF = std::string(CNPJCPF);
    d.ultNSU = std::string(ultNSU);
    d.NSU = std::string(NSU);
    d.chNFe = std::string(chNFe);
    const bool ok = d.Executar();
    if (!ok) GerarException(d.Msg);
    return ok;
}

// ---- The improper-use block ---------------------------------------------------------

namespace {

// trava guards both the map and the clock pointer; every access goes through it. Addresses are
// compared as exact text.
struct TBloqueiosConsumo {
    std::mutex trava;
    std::map<std::string, std::pair<rtl::TDateTime, std::string>> enderecos;   // URL -> until, answer
    rtl::TDateTime (*relogio)() = &rtl::Now;
};

// A local static is built on first use, and the language makes that safe when several threads
// arrive together.
TBloqueiosConsumo& bloqueios() {
    static TBloqueiosConsumo b;
    return b;
}

}  // namespace

void TREZoNFe::RegistrarConsumoIndevido(const std::string& URL, const std::string& Resposta) {
    TBloqueiosConsumo& b = bloqueios();
    std::lock_guard l(b.trava);
    // TDateTime counts in days, so 1.0 / 24 is one hour: an answer at 10:00 blocks until 11:00. A
    // new one for the same address replaces the text and restarts the hour.
    b.enderecos[URL] = {b.relogio() + 1.0 / 24, Resposta};
}

bool TREZoNFe::RespostaConsumoIndevido(const std::string& URL, std::string& Resposta) {
    TBloqueiosConsumo& b = bloqueios();
    std::lock_guard l(b.trava);
    auto it = b.enderecos.find(URL);
    if (it == b.enderecos.end()) return false;
    // The block ends at the exact moment of its limit, and expired entries are removed only when
    // their address is asked about. Resposta is left untouched when the result is false.
    if (b.relogio() >= it->second.first) {
        b.enderecos.erase(it);
        return false;
    }
    Resposta = it->second.second;
    return true;
}

void TREZoNFe::LiberarConsumoIndevido() {
    TBloqueiosConsumo& b = bloqueios();
    std::lock_guard l(b.trava);
    b.enderecos.clear();
}

// A null pointer restores the normal clock. Blocks already registered keep the limit computed with
// the earlier clock. The clock is called while the mutex is held, so a replacement must not call
// these block functions itself.
void TREZoNFe::SetRelogioConsumoIndevido(rtl::TDateTime (*Relogio)()) {
    TBloqueiosConsumo& b = bloqueios();
    std::lock_guard l(b.trava);
    b.relogio = Relogio ? Relogio : &rtl::Now;
}

}  // namespace quarv
