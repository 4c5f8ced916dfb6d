/*
 * Answers a PIX client's HTTPS requests from charges, payments and refunds held in memory. The
 * constructor routes the requests to Atender, which serves the token service first, then a queued
 * one-shot answer, then checks the bearer token, strips the API's base path and branches on the
 * segments left. Scripted statuses move forward with the queries a client makes, not with time.
 * Atender holds mutex_ for the whole request, so Token, Json and Problema rely on that lock and
 * must not take it again.
 */
#include "payments/pix/testing/PSPFalso.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "common/ContasIntegracao.h"
#include "payments/pix/REZoPIXPSPSicredi.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Strings.h"

namespace quarv::testepix {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;
using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

namespace {

// One fixed instant serves as creation, payment and refund time, so answers do not depend on the
// clock.
const char* kHorario = "2026-12-16T10:00:00.000-03:00";

// Two 64-bit draws give 32 lower-case hex digits, the zero padding keeping the length constant.
// The seed is fixed, so the same order of calls gives the same values in every run; the generator
// is static, so its sequence carries on from one fake to the next.
std::string Hex32() {
    static std::mt19937_64 g{20261216};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(g()),
                  static_cast<unsigned long long>(g()));
    return buf;
}

// The fake's own BR Code: plain elements and the CRC of the manual.
std::string Crc(const std::string& s) {
    // CRC-16 with initial value 0xFFFF and polynomial 0x1021, most significant bit first;
    // "123456789" gives "29B1".
    unsigned crc = 0xFFFF;
    for (unsigned char c : s) {
        // Each byte enters at the top of the 16-bit register. The masks below drop what the shifts
        // push past bit 15, since unsigned is wider than that.
        crc ^= unsigned(c) << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    char b[8];
    std::snprintf(b, sizeof b, "%04X", crc);
    return b;
}
// An element is its id, a two-digit length and the value: El("59", "EMPRESA TESTE") gives
// "5913EMPRESA TESTE". The length field has room for values of up to 99 bytes.
std::string El(const std::string& id, const std::string& v) {
    char b[4];
    std::snprintf(b, sizeof b, "%02zu", v.size());
    return id + b + v;
}
std::string CopiaECola(const std::string& location) {
    // Element 26 nests two others, so its length counts their ids and lengths too: a 48-character
    // location gives 18 + 52 = 70 bytes. The literals are elements already written out, "000201"
    // being id 00, length 02, value 01.
    std::string s = "000201" "010212" + El("26", El("00", "br.gov.bcb.pix") + El("25", location)) +
                    "52040000" "5303986" "5802BR" + El("59", "EMPRESA TESTE") + El("60", "CURITIBA") +
                    El("62", El("05", "***")) + "6304";
    // The CRC covers the id and length of its own element, so "6304" has to be in the string
    // before it is computed.
    return s + Crc(s);
}

}  // namespace

// Lets a test work out the code a charge should carry from its location, with the same function
// the charge answers use.
std::string CopiaEColaFalso(const std::string& location) { return CopiaECola(location); }

// Answers built here do not pass through Json, so they are not recorded in corpos_ and get neither
// AtrasoMs nor the fake's own compression.
TRespostaTeste RespostaJSON(int status, const std::string& corpo) {
    TRespostaTeste r;
    r.Status = status;
    r.ContentType = "application/json";
    r.Corpo = corpo;
    return r;
}

namespace {

// Splits a path into its non-empty segments without the query: "/cob/abc?x=1" gives "cob" and
// "abc". Decoding comes after the split, so an escaped slash inside an id does not start a new
// segment.
std::vector<std::string> Partes(const std::string& caminho) {
    std::string c = caminho.substr(0, caminho.find('?'));
    std::vector<std::string> r;
    for (const std::string& p : rtl::SplitString(c, "/"))
        if (!p.empty()) r.push_back(rtl::UrlDecode(p));
    return r;
}

}  // namespace

// A charge with its payments and refunds. An empty e2e means no payment has been made yet, and the
// "/cob" and "/pix" answers test that rather than the status. pedido keeps the creation request,
// from which the answers repeat the expiry and the debtor.
struct TPSPFalso::Cobranca {
    std::string txid, status = "ATIVA", e2e, chave;
    TJSONObject pedido;
    int revisao = 0;
    int64_t locId = 0;
    std::string location;
    // Queries of this charge so far, which is also the index of its next entry in RoteiroStatus.
    size_t consultas = 0;
    bool revisada = false;   // a status set by a revision is no longer scripted
    std::map<std::string, size_t> devolucoes;   // id -> queries made
    // Filled the first time a query sees a refund leave EM_PROCESSAMENTO; from then on this entry
    // wins over the script.
    std::map<std::string, std::string> finais;  // id -> the status it ended in (it keeps it)
    std::string valor;
    std::string e2eSegundo;   // the second payment of a charge paid twice
};

// The options are read from perfil_, because the parameter has been moved from by then. The
// handler captures this, so the object has to stay where it was built.
TPSPFalso::TPSPFalso(TPerfilPSPFalso perfil) : perfil_(std::move(perfil)) {
    net::teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = perfil_.ExigirCertificado;
    o.Emissor = perfil_.Emissor;
    servidor_ = std::make_unique<net::teste::TServidorTeste>(o);
    for (const char* m : {"GET", "POST", "PUT", "PATCH", "DELETE"})
        servidor_->Rota(m, "*", [this](const TRequisicaoTeste& r) { return Atender(r); });
}

// Defined here because destroying the map of unique_ptr needs the complete Cobranca.
TPSPFalso::~TPSPFalso() = default;

// Drops the trailing slash, so a path starting with "/" can be appended without doubling it.
std::string TPSPFalso::Host() const {
    std::string u = servidor_->Url("/");
    if (!u.empty() && u.back() == '/') u.pop_back();
    return u;
}

// Issued once per process and then shared, so separate calls for the certificate and for its key
// return halves of the same pair.
const xml::teste::TCertificadoTeste& TPSPFalso::CertificadoCliente() {
    static const xml::teste::TCertificadoTeste c = net::teste::TServidorTeste::EmitirCertificadoCliente("QUARV PDV");
    return c;
}

const std::string& TPSPFalso::AutoridadePem() { return net::teste::TServidorTeste::Autoridade().CertPem; }

void TPSPFalso::ConfigurarCliente(TREZoPSPSicredi& psp, TREZoPixCD& cd) const {
    cd.Ambiente = TREZoPixCDAmbiente::ambTeste;
    psp.HostTeste = Host();
    ConfigurarCredenciais(psp, cd);
}

// Leaves the host alone, since this takes the general client type; ConfigurarCliente sets
// HostTeste on the Sicredi client before calling it.
void TPSPFalso::ConfigurarCredenciais(TREZoPSPCertificate& psp, TREZoPixCD& cd) const {
    psp.HttpSend().AddTrustedAuthorities(AutoridadePem());
    psp.SetCertificado(CertificadoCliente().CertPem);
    psp.SetChavePrivada(CertificadoCliente().KeyPem);
    psp.SetClientID(ClientID);
    psp.SetClientSecret(ClientSecret);
    psp.SetChavePIX(ChavePIX);
    cd.SetPSP(&psp);
}

// None of these values is the fake's address, so the caller still has to direct the client to
// Host().
void TPSPFalso::PreencherConfiguracao(TConfiguracaoPIX& c) const {
    c.SetPSP(pspSicredi);
    c.SetChavePIX(ChavePIX);
    c.SetClientID(ClientID);
    c.SetClientSecret(ClientSecret);
    c.SetCertificado(CertificadoCliente().CertPem);
    c.SetChavePrivada(CertificadoCliente().KeyPem);
}

// Queued answers go out in the order they were added. Atender uses them before it checks the
// token, so one is given even to an unauthorised call, and the call it replaces changes no charge.
void TPSPFalso::Proxima(TRespostaTeste resposta) {
    std::lock_guard<std::mutex> l(mutex_);
    proximas_.push_back(std::move(resposta));
}

// Also drops tokens added by AceitarToken. The counter in tokens_ keeps running, so a token issued
// later differs from the revoked ones.
void TPSPFalso::RevogarTokens() {
    std::lock_guard<std::mutex> l(mutex_);
    tokensValidos_.clear();
}

void TPSPFalso::AceitarToken(const std::string& token) {
    std::lock_guard<std::mutex> l(mutex_);
    tokensValidos_.push_back(token);
}

// Counts granted token requests: a refused one returns before the counter moves, and AceitarToken
// does not touch it.
int TPSPFalso::TokensEmitidos() const {
    std::lock_guard<std::mutex> l(mutex_);
    return tokens_;
}

// Takes the lock because Atender reads the script while answering. Query counts are not reset: a
// charge already queried twice goes on at index 2 of the new script, or at its last entry if the
// script is shorter.
void TPSPFalso::DefinirRoteiroStatus(std::vector<std::string> roteiro) {
    std::lock_guard<std::mutex> l(mutex_);
    RoteiroStatus = std::move(roteiro);
}

// The copies come out in txid order, the map's, not in order of creation; UltimoTxId tells which
// charge came last.
std::vector<TPSPFalso::TCobrancaFeita> TPSPFalso::Cobrancas() const {
    std::lock_guard<std::mutex> l(mutex_);
    std::vector<TCobrancaFeita> r;
    for (const auto& [txid, c] : cobrancas_)
        r.push_back({txid, c->status, c->e2e, c->valor, static_cast<int>(c->devolucoes.size())});
    return r;
}

std::vector<TCorpoTrocado> TPSPFalso::Corpos() const {
    std::lock_guard<std::mutex> l(mutex_);
    return corpos_;
}

std::string TPSPFalso::UltimoTxId() const {
    std::lock_guard<std::mutex> l(mutex_);
    return ultimoTxId_;
}

TRespostaTeste TPSPFalso::Json(int status, const std::string& esquema, const std::string& corpo,
                               const TRequisicaoTeste& r) {
    // Recorded before any compression, so Corpos returns readable JSON whatever the client
    // accepted.
    corpos_.push_back({esquema, corpo});
    TRespostaTeste resp;
    resp.Status = status;
    resp.ContentType = "application/json";
    resp.AtrasoMs = AtrasoMs;
    if (Gzip && rtl::ContainsText(r.Cabecalho("Accept-Encoding"), "gzip")) {
        // Compressed here; the server compresses text types by itself too,
        // so this body goes as bytes.
        resp.ContentType = "application/octet-stream";
        resp.Corpo = rtl::GzipCompress(corpo);
        resp.Cabecalhos.emplace_back("Content-Encoding", "gzip");
    } else {
        resp.Corpo = corpo;
    }
    return resp;
}

// The profile picks the shape of the error. The two provider-specific shapes are returned
// directly, so they are not recorded for checking against the schema and carry neither delay nor
// compression.
TRespostaTeste TPSPFalso::Problema(int status, const std::string& titulo, const std::string& detalhe,
                                   const TRequisicaoTeste& r) {
    if (perfil_.Erro != TPerfilPSPFalso::TErro::Problema) {
        TJSONObject o;
        if (perfil_.Erro == TPerfilPSPFalso::TErro::BBOcorrencia) {
            TJSONObject& e = o.AddArray("erros").AddObject();
            // The code is the status followed by "01", so a 404 gives "40401".
            e.AddPair("codigo", std::to_string(status) + "01");
            e.AddPair("versao", "1");
            e.AddPair("mensagem", detalhe);
            e.AddPair("ocorrencia", titulo);
        } else {
            o.AddPair("statusCode", status);
            o.AddPair("error", titulo);
            o.AddPair("message", detalhe);
        }
        TRespostaTeste resp;
        resp.Status = status;
        resp.ContentType = "application/json";
        resp.Corpo = o.ToJSON();
        return resp;
    }
    TJSONObject o;
    o.AddPair("type", "https://pix.example/api/v2/error/" + rtl::StringReplace(titulo, " ", "", rtl::rfReplaceAll));
    o.AddPair("title", titulo);
    o.AddPair("status", status);
    o.AddPair("detail", detalhe);
    return Json(status, "Problema", o.ToJSON(), r);
}

TRespostaTeste TPSPFalso::Token(const TRequisicaoTeste& r) {
    // The request's fields: query, form or JSON body.
    TJSONObject corpo;
    // A body that fails to parse counts as an empty one, so the request ends in the 401 below and
    // no exception leaves the handler.
    if (rtl::ContainsText(r.Cabecalho("Content-Type"), "json")) {
        try {
            corpo = TJSONObject::Parse(r.Corpo);
        } catch (const rtl::Exception&) {
            corpo.Clear();
        }
    }
    // A query or form parameter wins over the same field of the JSON body.
    const auto campo = [&](const char* nome) {
        const std::string v = r.Parametro(nome);
        return v.empty() ? corpo.GetString(nome) : v;
    };
    const bool basic = r.Cabecalho("Authorization") == "Basic " + rtl::Base64Encode(ClientID + ":" + ClientSecret);
    // In the body: the id and the secret, or the id alone over mutual TLS.
    const bool noCorpo = campo("client_id") == ClientID &&
                         (campo("client_secret") == ClientSecret ||
                          (campo("client_secret").empty() && !r.CertificadoCliente.empty()));
    const bool scope = !campo("scope").empty();
    // The scope has to be present exactly when the profile says so: with ScopeNoToken false, a
    // request that carries one is refused even if its credentials are right.
    if (!(basic || noCorpo) || campo("grant_type") != "client_credentials" || scope != perfil_.ScopeNoToken) {
        TRespostaTeste resp;
        resp.Status = 401;
        resp.ContentType = "application/json";
        resp.Corpo = R"({"error":"invalid_client"})";
        return resp;
    }
    const std::string token = "tok-" + std::to_string(++tokens_) + "-" + Hex32();
    // The token stays valid until RevogarTokens; expires_in is only reported, and nothing here
    // counts it down.
    tokensValidos_.push_back(token);
    TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("token_type", "Bearer");
    o.AddPair("expires_in", ExpiresIn);
    o.AddPair("refresh_token", "ref-" + token);
    if (scope) o.AddPair("scope", campo("scope"));
    if (perfil_.EcoClientId) o.AddPair("client_id", perfil_.ClientIdDoToken.empty() ? ClientID : perfil_.ClientIdDoToken);
    TRespostaTeste resp;
    resp.Status = perfil_.StatusToken;
    resp.ContentType = "application/json";
    resp.Corpo = o.ToJSON();
    return resp;
}

TRespostaTeste TPSPFalso::Atender(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    const std::string caminho = r.Caminho.substr(0, r.Caminho.find('?'));
    // Comes before the queue, so fetching a token does not use up an answer meant for an API call.
    if (r.Metodo == "POST" && caminho == perfil_.Token) return Token(r);
    if (!proximas_.empty()) {
        TRespostaTeste resp = proximas_.front();
        proximas_.pop_front();
        return resp;
    }
    const std::string auth = r.Cabecalho("Authorization");
    bool autorizado = false;
    // The whole header is compared, so the scheme must be written exactly "Bearer ". With no valid
    // tokens the request is refused.
    for (const std::string& t : tokensValidos_) autorizado = autorizado || auth == "Bearer " + t;
    if (!autorizado) return Problema(401, "Nao autorizado", "Token ausente, expirado ou invalido", r);
    // The segments after the API's path, with an empty one first (so the
    // resource is p[2] as under "/api/v2").
    std::vector<std::string> p;
    // Base is tried first, then OutrasBases in order, and the first match decides. The slash added
    // to the prefix keeps "/api/v2" from matching "/api/v20/cob".
    for (const std::string& base : [&] {
             std::vector<std::string> b = perfil_.OutrasBases;
             b.insert(b.begin(), perfil_.Base);
             return b;
         }()) {
        if (caminho.rfind(base + "/", 0) != 0) continue;
        p = Partes(caminho.substr(base.size()));
        // "/api/v2/cob/abc" becomes two empty strings, "cob" and "abc", so a size of 3 means the
        // collection and 4 means one item.
        p.insert(p.begin(), 2, std::string());
        break;
    }
    // p is empty when no base matched and holds just the two empty strings when nothing follows
    // the base.
    if (p.size() < 3) return Problema(404, "Nao encontrado", r.Caminho, r);
    if (p[2] == "cobqrcode") p[2] = "cob";

    // The payments of a concluded charge, in the order they came.
    const auto pagamentos = [&](Cobranca& c) {
        // Call it only once c.e2e is set, as both callers check. The second payment gets its id
        // the first time it is listed and is registered then, so "/pix/{e2eid}" finds it
        // afterwards.
        std::vector<std::string> e2e{c.e2e};
        if (PagaDuasVezes) {
            if (c.e2eSegundo.empty()) {
                // 21 fixed characters and 11 hex digits make the 32 of an end-to-end id. The fixed
                // part ends in 1001 here and in 1000 for the first payment, so the two cannot be
                // equal.
                c.e2eSegundo = "E12345678202612161001" + Hex32().substr(0, 11);
                e2eParaTxId_[c.e2eSegundo] = c.txid;
            }
            e2e.push_back(c.e2eSegundo);
        }
        return e2e;
    };
    // A payment as "pix" lists it, with the refunds asked under its id.
    const auto pixDe = [&](const Cobranca& c, const std::string& e2e) {
        TJSONObject px;
        px.AddPair("endToEndId", e2e);
        px.AddPair("txid", c.txid);
        px.AddPair("valor", c.valor);
        px.AddPair("chave", c.chave);
        px.AddPair("horario", kHorario);
        // A refund belongs to the payment whose id, with "E" turned into "D", begins the refund's
        // id. The hex digits are lower case, so for ids made here only the leading letter changes.
        std::string base = e2e;
        for (char& ch : base)
            if (ch == 'E') ch = 'D';
        bool algum = false;
        for (const auto& [id, n] : c.devolucoes) {
            if (id.rfind(base, 0) != 0) continue;
            // The array is created at the first match, so a payment without refunds has no
            // "devolucoes" at all.
            TJSONArray& a = algum ? *px.GetArray("devolucoes") : px.AddArray("devolucoes");
            algum = true;
            TJSONObject& d = a.AddObject();
            (void)n;
            d.AddPair("id", id);
            // Uses the last 11 characters of the refund's id, or the whole id when it is shorter.
            d.AddPair("rtrId", "D12345678202612161000" + id.substr(id.size() > 11 ? id.size() - 11 : 0));
            d.AddPair("valor", c.valor);
            d.AddObject("horario").AddPair("solicitacao", kHorario);
            // Reads the settled status without counting a query, so being listed here does not
            // move a refund along its script.
            const auto f = c.finais.find(id);
            d.AddPair("status", f != c.finais.end() ? f->second : std::string("EM_PROCESSAMENTO"));
        }
        return px;
    };
    const auto cob = [&](Cobranca& c, bool completa) {
        TJSONObject o;
        TJSONObject& cal = o.AddObject("calendario");
        cal.AddPair("criacao", kHorario);
        // Repeats the expiry the request asked for, or 3600 when it gave none.
        cal.AddPair("expiracao", c.pedido.GetObject("calendario") ? c.pedido.GetObject("calendario")->GetInt("expiracao", 3600)
                                                                  : 3600);
        o.AddPair("txid", c.txid);
        o.AddPair("revisao", c.revisao);
        TJSONObject& loc = o.AddObject("loc");
        loc.AddPair("id", static_cast<long long>(c.locId));
        loc.AddPair("location", c.location);
        loc.AddPair("tipoCob", "cob");
        loc.AddPair("txid", c.txid);
        loc.AddPair("criacao", kHorario);
        o.AddPair("location", c.location);
        o.AddPair("status", c.status);
        if (const TJSONObject* d = c.pedido.GetObject("devedor")) o.AddPair("devedor", TJSONValue(*d));
        TJSONObject& v = o.AddObject("valor");
        v.AddPair("original", c.valor);
        o.AddPair("chave", c.chave);
        if (!SemCopiaECola) o.AddPair(perfil_.CampoCopiaECola, CopiaECola(c.location));
        // Creation and revision pass completa as false, so only the query of a charge can list its
        // payments.
        if (completa && !c.e2e.empty() && !PixSoNaLista) {
            TJSONArray& a = o.AddArray("pix");
            for (const std::string& e2e : pagamentos(c)) a.Add(TJSONValue(pixDe(c, e2e)));
        }
        return o.ToJSON();
    };

    if (p[2] == "cob") {
        // On the collection the txid is generated; PUT with a txid in the path keeps the client's.
        if ((r.Metodo == "POST" || r.Metodo == "PUT") && (p.size() == 3 || (r.Metodo == "PUT" && p.size() == 4))) {
            // Recorded before parsing, so Corpos also shows a request that is then refused.
            corpos_.push_back({"CobSolicitada", r.Corpo});
            TJSONObject pedido;
            try {
                pedido = TJSONObject::Parse(r.Corpo);
            } catch (const rtl::Exception& e) {
                return Problema(400, "Requisicao invalida", e.what(), r);
            }
            const TJSONObject* valor = pedido.GetObject("valor");
            if (!valor || valor->GetString("original").empty() || pedido.GetString("chave").empty())
                return Problema(400, "Cobranca invalida", "valor.original e chave sao obrigatorios", r);
            auto c = std::make_unique<Cobranca>();
            c->txid = p.size() == 4 ? p[3] : Hex32();
            c->pedido = pedido;
            c->valor = valor->GetString("original");
            c->chave = pedido.GetString("chave");
            // The charge is not in the map yet, so the first one gets 100 and the next 101.
            c->locId = static_cast<int64_t>(cobrancas_.size()) + 100;
            c->location = "127.0.0.1/qr/v2/" + Hex32();
            ultimoTxId_ = c->txid;
            // The body is built before the move below, which leaves c empty.
            const std::string corpo = cob(*c, false);
            cobrancas_[c->txid] = std::move(c);
            return Json(r.Metodo == "PUT" ? perfil_.StatusCriacaoPut : 201, "CobGerada", corpo, r);
        }
        if (p.size() != 4) return Problema(404, "Nao encontrado", r.Caminho, r);
        const auto it = cobrancas_.find(p[3]);
        if (it == cobrancas_.end()) return Problema(404, "Cobranca nao encontrada", "txid " + p[3], r);
        Cobranca& c = *it->second;
        if (r.Metodo == "PATCH") {
            corpos_.push_back({"CobRevisada", r.Corpo});
            const TJSONObject pedido = TJSONObject::Parse(r.Corpo);
            const std::string st = pedido.GetString("status");
            if (!st.empty()) {
                // A paid charge refuses a new status, while a revision without a status still goes
                // through and raises the revision number.
                if (c.status == "CONCLUIDA")
                    return Problema(400, "Cobranca concluida", "A cobranca ja foi paga", r);
                c.status = st;
                c.revisada = true;
            }
            ++c.revisao;
            return Json(200, "CobGerada", cob(c, false), r);
        }
        if (r.Metodo == "GET") {
            // With the script ATIVA, CONCLUIDA the first query reports ATIVA, the second CONCLUIDA
            // and later ones repeat it. A status set by PATCH stops the script, and an empty
            // script leaves the status alone.
            if (c.revisada) {
            } else if (c.consultas < RoteiroStatus.size()) {
                c.status = RoteiroStatus[c.consultas];
            } else if (!RoteiroStatus.empty()) {
                c.status = RoteiroStatus.back();
            }
            ++c.consultas;
            // The payment comes into being on the first query that sees CONCLUIDA. Before that,
            // "/pix" lists nothing for the charge and Cobrancas shows an empty end-to-end id.
            if (c.status == "CONCLUIDA" && c.e2e.empty()) {
                c.e2e = "E12345678202612161000" + Hex32().substr(0, 11);
                e2eParaTxId_[c.e2e] = c.txid;
            }
            return Json(200, "CobCompleta", cob(c, true), r);
        }
    }
    if (p[2] == "pix" && p.size() == 3 && r.Metodo == "GET") {
        // Only the txid selects payments; the requested period is not looked at. Without a txid
        // the lookup finds no charge and the list is empty.
        std::string txid;
        for (const auto& [k, v] : r.Parametros)
            if (k == "txid") txid = v;
        TJSONObject o;
        TJSONObject& par = o.AddObject("parametros");
        par.AddPair("inicio", kHorario);
        par.AddPair("fim", kHorario);
        TJSONObject& pag = par.AddObject("paginacao");
        pag.AddPair("paginaAtual", 0);
        pag.AddPair("itensPorPagina", 100);
        pag.AddPair("quantidadeDePaginas", 1);
        TJSONArray& a = o.AddArray("pix");
        int n = 0;
        // Listing does not advance RoteiroStatus, so a scripted conclusion shows up here only
        // after a "GET /cob/{txid}" has reached it.
        if (const auto it = cobrancas_.find(txid); it != cobrancas_.end() && !it->second->e2e.empty())
            for (const std::string& e2e : pagamentos(*it->second)) {
                a.Add(TJSONValue(pixDe(*it->second, e2e)));
                ++n;
            }
        pag.AddPair("quantidadeTotalDeItens", n);
        return Json(200, "PixConsultados", o.ToJSON(), r);
    }
    if (p[2] == "pix" && p.size() >= 4) {
        const auto it = e2eParaTxId_.find(p[3]);
        if (it == e2eParaTxId_.end()) return Problema(404, "Pix nao encontrado", "e2eid " + p[3], r);
        // at() finds the charge because ids are registered only for charges in the map, and none
        // is ever erased.
        Cobranca& c = *cobrancas_.at(it->second);
        const auto devolucao = [&](const std::string& id) {
            TJSONObject d;
            d.AddPair("id", id);
            d.AddPair("rtrId", "D12345678202612161000" + id.substr(id.size() > 11 ? id.size() - 11 : 0));
            d.AddPair("valor", c.valor);
            TJSONObject& h = d.AddObject("horario");
            h.AddPair("solicitacao", kHorario);
            // operator[] would create a missing refund, so callers make sure the id exists first.
            const size_t n = c.devolucoes[id];
            // Zero queries, as right after the request, reads EM_PROCESSAMENTO. Query n reads
            // entry n - 1, and the last entry repeats once the script runs out.
            std::string st = n == 0 || RoteiroDevolucao.empty()
                                 ? "EM_PROCESSAMENTO"
                                 : RoteiroDevolucao[std::min(n - 1, RoteiroDevolucao.size() - 1)];
            // A refund returned or not made stays so, whatever is scripted after.
            if (const auto f = c.finais.find(id); f != c.finais.end()) st = f->second;
            else if (st != "EM_PROCESSAMENTO") c.finais[id] = st;
            d.AddPair("status", st);
            if (st == "NAO_REALIZADO") d.AddPair("motivo", MotivoNaoRealizado);
            return d;
        };
        if (p.size() == 4 && r.Metodo == "GET") {
            TJSONObject o;
            o.AddPair("endToEndId", c.e2e);
            o.AddPair("txid", c.txid);
            o.AddPair("valor", c.valor);
            o.AddPair("chave", c.chave);
            o.AddPair("horario", kHorario);
            if (!c.devolucoes.empty()) {
                TJSONArray& a = o.AddArray("devolucoes");
                // Querying the payment counts as a query of each of its refunds. The count rises
                // before devolucao reads it; the key already exists, so the map gains no entry
                // during the loop.
                for (auto& [id, n] : c.devolucoes) {
                    ++n;
                    a.Add(devolucao(id));
                }
            }
            return Json(200, "Pix", o.ToJSON(), r);
        }
        if (p.size() == 6 && p[4] == "devolucao") {
            if (r.Metodo == "PUT") {
                corpos_.push_back({"DevolucaoSolicitada", r.Corpo});
                // The same id again is the refund already asked, as it stands.
                if (c.devolucoes.count(p[5])) return Json(200, "Devolucao", devolucao(p[5]).ToJSON(), r);
                // Zero marks a refund asked but not yet queried; its presence in the map is what
                // makes a repeated PUT return it.
                c.devolucoes[p[5]] = 0;
                return Json(DevolucaoCom200 ? 200 : 201, "Devolucao", devolucao(p[5]).ToJSON(), r);
            }
            if (r.Metodo == "GET") {
                if (!c.devolucoes.count(p[5])) return Problema(404, "Devolucao nao encontrada", p[5], r);
                ++c.devolucoes[p[5]];
                return Json(200, "Devolucao", devolucao(p[5]).ToJSON(), r);
            }
        }
    }
    // Also reached by a known resource with a method or a number of segments that no branch above
    // handles.
    return Problema(404, "Nao encontrado", r.Metodo + " " + r.Caminho, r);
}

}  // namespace quarv::testepix
