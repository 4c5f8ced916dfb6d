/*
 * Plays a provider that holds clients to the API's rules: amounts, ids, duplicate txids and the
 * balance left to refund are checked before anything is stored. Requests arrive at Atender, which
 * checks certificate and token and then matches the path; tests act from the other side, paying a
 * charge with Pagar and steering refunds with DecidirDevolucoes. Refunds move one step per query,
 * through Avancar. Public methods that touch the records lock mutex_, and the helpers Atender
 * calls expect it to be held. Amounts are whole centavos, turned into text only in the JSON.
 */
#include "payments/pix/testing/PSPPublicado.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

#include "common/ContasIntegracao.h"

namespace quarv::testepix {

using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

namespace {

const char* const kISPB = "01181521";
// PreencherConfiguracao hands out the same pair that Token checks, so both sides change together.
const char* const kCliente = "loja-cliente-7";
const char* const kSegredo = "s3gr3d0-d4-l0j4";

std::string Base64(const std::string& s) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Writing i + 2 < size, not i < size - 2, keeps the unsigned size from wrapping on inputs
    // shorter than two bytes. The casts stop bytes above 127 from being sign-extended into the
    // neighbouring bits.
    for (; i + 2 < s.size(); i += 3) {
        const unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8 | (unsigned char)s[i + 2];
        for (int k = 18; k >= 0; k -= 6) out += t[(v >> k) & 63];
    }
    // One byte left over gives two symbols and "==" ("a" is "YQ=="), two give three symbols and
    // "=" ("ab" is "YWI="). With none left, or an empty input, neither branch runs.
    if (i + 1 == s.size()) {
        const unsigned v = (unsigned char)s[i] << 16;
        out += t[(v >> 18) & 63];
        out += t[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == s.size()) {
        const unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8;
        out += t[(v >> 18) & 63];
        out += t[(v >> 12) & 63];
        out += t[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// The instant now in UTC, as the API writes it (RFC 3339 with milliseconds).
std::string Agora(const char* formato = "%Y-%m-%dT%H:%M:%S") {
    // Read once, so the seconds and the milliseconds belong to the same instant.
    const auto n = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(n);
    std::tm u{};
    gmtime_r(&t, &u);
    char b[40];
    std::strftime(b, sizeof b, formato, &u);
    // A format without seconds is returned as it is; the ids use "%Y%m%d%H%M" this way, where a
    // fraction and "Z" would not fit.
    if (std::string(formato).find("%S") == std::string::npos) return b;
    const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(n.time_since_epoch()).count() % 1000);
    char c[48];
    std::snprintf(c, sizeof c, "%s.%03dZ", b, ms);
    return c;
}

// 1234 gives "12.34" and 5 gives "0.05". Meant for amounts that are not negative.
std::string Reais(long centavos) {
    char b[32];
    std::snprintf(b, sizeof b, "%ld.%02ld", centavos / 100, centavos % 100);
    return b;
}

// Accepts digits, a point and exactly two decimals: "12.34" is 1234, while "12.3", "12" and
// "-1.00" give -1. Callers refuse zero and below, which covers malformed and missing amounts in
// one test.
long Centavos(const std::string& v) {
    static const std::regex re(R"(^(\d+)\.(\d{2})$)");
    std::smatch m;
    if (!std::regex_match(v, m, re)) return -1;
    return std::stol(m[1]) * 100 + std::stol(m[2]);
}

// Finds the first string member of that name at any depth, which is how "original" is read from
// inside "valor". A missing member and one that is not a string both give an empty text. The name
// goes into the pattern unescaped, so it must not contain regex characters.
std::string Campo(const std::string& corpo, const std::string& nome) {
    const std::regex re("\"" + nome + R"x("\s*:\s*"([^"]*)")x");
    std::smatch m;
    return std::regex_search(corpo, m, re) ? m[1].str() : std::string();
}

// Falls back to padrao when the member is missing or its value does not start with a digit.
int CampoInt(const std::string& corpo, const std::string& nome, int padrao) {
    const std::regex re("\"" + nome + R"x("\s*:\s*(\d+))x");
    std::smatch m;
    return std::regex_search(corpo, m, re) ? std::stoi(m[1]) : padrao;
}

// Adds quotes and escapes nothing, so the text must not contain quotes, backslashes or control
// characters.
std::string Q(const std::string& s) { return "\"" + s + "\""; }

TRespostaTeste Resposta(int status, std::string corpo) {
    TRespostaTeste r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    // Errors get the problem type by their status alone; a problem sent with status 200 therefore
    // goes out as plain JSON.
    r.ContentType = status >= 400 ? "application/problem+json" : "application/json";
    return r;
}

TRespostaTeste Problema(int status, const std::string& tipo, const std::string& titulo, const std::string& detalhe) {
    return Resposta(status, "{\"type\":\"https://pix.bcb.gov.br/api/v2/error/" + tipo + "\",\"title\":" + Q(titulo) +
                                ",\"status\":" + std::to_string(status) + ",\"detail\":" + Q(detalhe) + "}");
}

// A dynamic BR Code of a location: the EMV fields and their CRC16.
std::string BRCode(const std::string& location) {
    // Id, two-digit length, value: f("53", "986") gives "5303986". The buffer holds two digits, so
    // a value may have at most 99 bytes.
    auto f = [](const std::string& id, const std::string& v) {
        char n[3];
        std::snprintf(n, sizeof n, "%02zu", v.size());
        return id + n + v;
    };
    std::string s = f("00", "01") + f("01", "12") + f("26", f("00", "br.gov.bcb.pix") + f("25", location)) +
                    f("52", "0000") + f("53", "986") + f("58", "BR") + f("59", "LOJA DO TESTE") +
                    f("60", "BRASILIA") + f("62", f("05", "***")) + "6304";
    // Runs over the string with "6304" already at its end, as the check covers the header of its
    // own element.
    unsigned crc = 0xFFFF;
    for (unsigned char c : s) {
        crc ^= unsigned(c) << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    char h[5];
    std::snprintf(h, sizeof h, "%04X", crc);
    return s + h;
}

}  // namespace

TPSPPublicado::TPSPPublicado() {
    net::teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = true;
    servidor_ = std::make_unique<net::teste::TServidorTeste>(o);
    // One handler takes all paths, so Atender also decides what an unknown one is answered.
    for (const char* m : {"GET", "POST", "PUT", "PATCH", "DELETE"})
        servidor_->Rota(m, "*", [this](const TRequisicaoTeste& r) { return Atender(r); });
}

TPSPPublicado::~TPSPPublicado() = default;

std::string TPSPPublicado::Host() const {
    std::string u = servidor_->Url("/");
    if (!u.empty() && u.back() == '/') u.pop_back();
    return u;
}

void TPSPPublicado::PreencherConfiguracao(TConfiguracaoPIX& c) const {
    // Issued once per process, so repeated calls configure the same certificate and key. The host
    // is not among these settings and has to come from Host().
    static const xml::teste::TCertificadoTeste cert = net::teste::TServidorTeste::EmitirCertificadoCliente("LOJA PIX");
    c.SetPSP(pspSicredi);
    c.SetChavePIX("loja@exemplo.com.br");
    c.SetClientID(kCliente);
    c.SetClientSecret(kSegredo);
    c.SetCertificado(cert.CertPem);
    c.SetChavePrivada(cert.KeyPem);
}

// Adds a payment to the charge and returns its end-to-end id, or an empty string for an unknown
// txid. The charge's status is not checked, so a second call makes a charge paid twice, and valor
// can make the payment differ from the amount charged.
std::string TPSPPublicado::Pagar(const std::string& txid, const std::string& valor) {
    std::lock_guard<std::mutex> l(mutex_);
    for (TCobranca& c : cobrancas_)
        if (c.TxId == txid) {
            TPagamento p;
            char e[40];
            // 1 + 8 + 12 + 3 + 8 characters make the 32 that the "/pix/{e2eid}" pattern requires.
            // The sequence number keeps ids made within the same minute apart.
            std::snprintf(e, sizeof e, "E%s%sEQV%08d", kISPB, Agora("%Y%m%d%H%M").c_str(), ++sequencia_);
            p.E2E = e;
            p.TxId = txid;
            p.Horario = Agora();
            p.Centavos = valor.empty() ? c.Centavos : Centavos(valor);
            c.Pix.push_back(p);
            c.Status = "CONCLUIDA";
            return p.E2E;
        }
    return {};
}

void TPSPPublicado::DecidirDevolucoes(const std::string& status) {
    std::lock_guard<std::mutex> l(mutex_);
    for (TCobranca& c : cobrancas_)
        for (TPagamento& p : c.Pix)
            for (TDevolucao& d : p.Devolucoes)
                if (d.Status != "DEVOLVIDO" && d.Status != "NAO_REALIZADO") {
                    // Replaces what is left of the refund's script and restarts it. The new status
                    // shows at the next query that calls Avancar, not at once; refunds already
                    // settled are skipped.
                    d.Roteiro = {status};
                    d.Passo = 0;
                }
}

void TPSPPublicado::ExpirarTokens() {
    std::lock_guard<std::mutex> l(mutex_);
    // emitidos_ is not reset, so the next token differs from the ones dropped here.
    tokens_.clear();
}

std::string TPSPPublicado::UltimoTxId() const {
    std::lock_guard<std::mutex> l(mutex_);
    // Charges are appended as they are created, so the last element is the newest.
    return cobrancas_.empty() ? std::string() : cobrancas_.back().TxId;
}

int TPSPPublicado::Cobrancas() const {
    std::lock_guard<std::mutex> l(mutex_);
    return int(cobrancas_.size());
}

int TPSPPublicado::TokensEmitidos() const {
    std::lock_guard<std::mutex> l(mutex_);
    return emitidos_;
}

std::vector<std::string> TPSPPublicado::DevolucoesCriadas() const {
    std::lock_guard<std::mutex> l(mutex_);
    // One entry per refund really created, in order, as "e2eid/id 12.34". A repeated PUT adds
    // none, so a test can see whether a retry refunded twice.
    return criadas_;
}

long TPSPPublicado::DevolvidoCentavos(const std::string& txid) const {
    std::lock_guard<std::mutex> l(mutex_);
    // Refunds still in process count as well as those returned: 3.00 DEVOLVIDO, 2.00
    // EM_PROCESSAMENTO and 4.00 NAO_REALIZADO give 500.
    long v = 0;
    for (const TCobranca& c : cobrancas_)
        if (c.TxId == txid)
            for (const TPagamento& p : c.Pix)
                for (const TDevolucao& d : p.Devolucoes)
                    if (d.Status == "DEVOLVIDO" || d.Status == "EM_PROCESSAMENTO") v += d.Centavos;
    return v;
}

TRespostaTeste TPSPPublicado::Token(const TRequisicaoTeste& r) {
    // The credentials are accepted only in the Basic header; the same pair sent in the body is
    // answered 401.
    if (r.Cabecalho("Authorization") != "Basic " + Base64(std::string(kCliente) + ":" + kSegredo))
        return Resposta(401, "{\"error\":\"invalid_client\"}");
    if (r.Parametro("grant_type") != "client_credentials") return Resposta(400, "{\"error\":\"unsupported_grant_type\"}");
    // The running count makes each token unique: the first is "tk1x0" if no payment or refund was
    // made before it.
    const std::string token = "tk" + std::to_string(++emitidos_) + "x" + std::to_string(sequencia_);
    tokens_.push_back(token);
    // ExpiraEm is only reported; a token works until ExpirarTokens removes it.
    return Resposta(200, "{\"access_token\":" + Q(token) + ",\"token_type\":\"Bearer\",\"expires_in\":" +
                             std::to_string(ExpiraEm) + ",\"scope\":" + Q(r.Parametro("scope")) + "}");
}

std::string TPSPPublicado::DevolucaoJSON(const TDevolucao& d) const {
    std::string h = "{\"solicitacao\":" + Q(d.Solicitacao);
    // The settlement time and the reason appear only once Avancar has set them, so a refund in
    // process carries neither.
    if (!d.Liquidacao.empty()) h += ",\"liquidacao\":" + Q(d.Liquidacao);
    h += "}";
    std::string s = "{\"id\":" + Q(d.Id) + ",\"rtrId\":" + Q(d.RtrId) + ",\"valor\":" + Q(Reais(d.Centavos)) +
                    ",\"natureza\":\"ORIGINAL\",\"horario\":" + h + ",\"status\":" + Q(d.Status);
    if (!d.Motivo.empty()) s += ",\"motivo\":" + Q(d.Motivo);
    return s + "}";
}

std::string TPSPPublicado::PixJSON(const TPagamento& p) const {
    std::string s = "{\"endToEndId\":" + Q(p.E2E) + ",\"txid\":" + Q(p.TxId) + ",\"valor\":" + Q(Reais(p.Centavos)) +
                    ",\"horario\":" + Q(p.Horario) + ",\"infoPagador\":\"pedido 12\"";
    if (!p.Devolucoes.empty() && !OmitirDevolucoes) {
        s += ",\"devolucoes\":[";
        for (size_t i = 0; i < p.Devolucoes.size(); ++i) s += (i ? "," : "") + DevolucaoJSON(p.Devolucoes[i]);
        s += "]";
    }
    return s + "}";
}

// c must be an element of cobrancas_, not a copy: the location's id is its position in the vector
// plus 100, found by subtracting pointers.
std::string TPSPPublicado::CobrancaJSON(const TCobranca& c, bool comPix) const {
    std::string s = "{\"calendario\":{\"criacao\":" + Q(c.Criacao) + ",\"expiracao\":" + std::to_string(c.Expiracao) +
                    "},\"txid\":" + Q(c.TxId) + ",\"revisao\":" + std::to_string(c.Revisao) + ",\"loc\":{\"id\":" +
                    std::to_string(&c - cobrancas_.data() + 100) + ",\"location\":" + Q(c.Loc) +
                    ",\"tipoCob\":\"cob\",\"criacao\":" + Q(c.Criacao) + "},\"location\":" + Q(c.Loc) + ",\"status\":" + Q(c.Status) +
                    ",\"valor\":{\"original\":" + Q(Reais(c.Centavos)) + "},\"chave\":" + Q(c.Chave) +
                    ",\"pixCopiaECola\":" + Q(BRCode(c.Loc));
    if (comPix && !c.Pix.empty()) {
        // Sorting out the order on pointers leaves the stored payments in the order they were
        // made.
        std::vector<const TPagamento*> ps;
        for (const TPagamento& p : c.Pix) ps.push_back(&p);
        if (OrdemAlternada) invertida_ = !invertida_;
        // Reversed when exactly one of the two conditions holds. With OrdemAlternada, invertida_
        // flips on each answer that lists payments, so consecutive answers show them in opposite
        // orders.
        if (MaisNovoPrimeiro != (OrdemAlternada && invertida_)) std::reverse(ps.begin(), ps.end());
        s += ",\"pix\":[";
        for (size_t i = 0; i < ps.size(); ++i) s += (i ? "," : "") + PixJSON(*ps[i]);
        s += "]";
    }
    return s + "}";
}

// Moves each unsettled refund of the payment one step along its script, whichever of them was
// asked about. The last entry repeats: after EM_PROCESSAMENTO, DEVOLVIDO the second query settles
// the refund.
void TPSPPublicado::Avancar(TPagamento& p) {
    for (TDevolucao& d : p.Devolucoes) {
        // Settled refunds never change again. The test for an empty script also keeps size() - 1
        // below from wrapping.
        if (d.Roteiro.empty() || d.Status == "DEVOLVIDO" || d.Status == "NAO_REALIZADO") continue;
        d.Status = d.Roteiro[std::min(d.Passo, d.Roteiro.size() - 1)];
        ++d.Passo;
        if (d.Status == "DEVOLVIDO") d.Liquidacao = Agora();
        if (d.Status == "NAO_REALIZADO") d.Motivo = MotivoNaoRealizado;
    }
}

// The pointer leads into the vectors, so it holds only while the lock is kept and no charge or
// payment is added.
TPSPPublicado::TPagamento* TPSPPublicado::PagamentoPorE2E(const std::string& e2e) {
    for (TCobranca& c : cobrancas_)
        for (TPagamento& p : c.Pix)
            if (p.E2E == e2e) return &p;
    return nullptr;
}

TRespostaTeste TPSPPublicado::Atender(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    std::string caminho = r.Caminho.substr(0, r.Caminho.find('?'));
    // Checked ahead of the token service, so a client without a certificate cannot get a token
    // either.
    if (r.CertificadoCliente.empty()) return Problema(403, "AcessoNegado", "Acesso negado", "Certificado ausente.");
    if (r.Metodo == "POST" && caminho == "/oauth/token") return Token(r);
    const std::string base = "/api/v2";
    if (caminho.rfind(base, 0) != 0) return Problema(404, "NaoEncontrado", "Não encontrado", caminho);
    caminho = caminho.substr(base.size());
    const std::string aut = r.Cabecalho("Authorization");
    // The prefix test has to come first: substr(7) throws on a header shorter than seven
    // characters.
    if (aut.rfind("Bearer ", 0) != 0 ||
        std::find(tokens_.begin(), tokens_.end(), aut.substr(7)) == tokens_.end())
        return Problema(401, "AcessoNegado", "Não autorizado", "O token de acesso é inválido ou expirou.");

    std::smatch m;
    // A txid has 26 to 35 letters and digits. A path with any other length matches no route and
    // ends in the 404 at the bottom.
    static const std::regex cobId(R"(^/cob/([A-Za-z0-9]{26,35})$)");
    static const std::regex pixId(R"(^/pix/([A-Za-z0-9]{32})$)");
    // Lets any refund id through, even an empty one, so that a bad id is answered 400 by the check
    // below and not 404.
    static const std::regex devId(R"(^/pix/([A-Za-z0-9]{32})/devolucao/([^/]*)$)");
    auto cobranca = [&](const std::string& txid) -> TCobranca* {
        for (TCobranca& c : cobrancas_)
            if (c.TxId == txid) return &c;
        return nullptr;
    };
    // Evaluated before the branch because the match fills m, from which the client's txid is read.
    const bool criarPut = r.Metodo == "PUT" && std::regex_match(caminho, m, cobId);
    if ((r.Metodo == "POST" && caminho == "/cob") || criarPut) {
        TCobranca c;
        char t[40];
        // Five letters and 27 digits give a 32-character txid, within the length the "/cob/{txid}"
        // pattern accepts.
        std::snprintf(t, sizeof t, "LJPIX%027d", int(cobrancas_.size()) + 1);
        c.TxId = criarPut ? m[1].str() : t;
        if (cobranca(c.TxId)) return Problema(400, "CobOperacaoInvalida", "Cobrança inválida", "txid em uso.");
        c.Centavos = Centavos(Campo(r.Corpo, "original"));
        // A missing or malformed amount arrives here as -1 and is refused together with zero.
        if (c.Centavos <= 0)
            return Problema(400, "CobOperacaoInvalida", "Cobrança inválida", "O campo valor.original é inválido.");
        c.Chave = Campo(r.Corpo, "chave");
        if (c.Chave.empty())
            return Problema(400, "CobOperacaoInvalida", "Cobrança inválida", "O campo chave não foi preenchido.");
        c.Expiracao = CampoInt(r.Corpo, "expiracao", 86400);
        c.Criacao = Agora();
        // Skips the first five characters, the fixed prefix of a generated txid; a client's txid
        // has at least 26, so at least 21 remain.
        c.Loc = "pix.psp-teste.example/qr/v2/" + c.TxId.substr(5);
        cobrancas_.push_back(c);
        // Passes the stored element and not the local c, because CobrancaJSON derives the
        // location's id from its place in the vector.
        return Resposta(201, CobrancaJSON(cobrancas_.back(), false));
    }
    // Sends a problem body under status 200 for the next ProblemasEmSucesso queries. It comes
    // before the lookup, so an unknown txid gets it too and no refund advances.
    if (r.Metodo == "GET" && std::regex_match(caminho, m, cobId) && ProblemasEmSucesso > 0) {
        --ProblemasEmSucesso;
        return Resposta(200, "{\"type\":\"https://pix.bcb.gov.br/api/v2/error/ServicoIndisponivel\",\"title\":" +
                                 Q(TituloProblemaEmSucesso) + ",\"status\":503,\"detail\":" + Q(DetalheProblemaEmSucesso) +
                                 "}");
    }
    if (r.Metodo == "GET" && std::regex_match(caminho, m, cobId)) {
        TCobranca* c = cobranca(m[1]);
        if (!c) return Problema(404, "CobNaoEncontrado", "Cobrança não encontrada", "txid " + m[1].str());
        // Advances before the answer is built, so the answer shows the new statuses. Refunds move
        // on even when OmitirPix leaves them out of it.
        for (TPagamento& p : c->Pix) Avancar(p);
        return Resposta(200, CobrancaJSON(*c, !OmitirPix));
    }
    if (r.Metodo == "PATCH" && std::regex_match(caminho, m, cobId)) {
        TCobranca* c = cobranca(m[1]);
        if (!c) return Problema(404, "CobNaoEncontrado", "Cobrança não encontrada", "txid " + m[1].str());
        // Removal is the only change carried out; any other body gets the charge back as it
        // stands, with the same revision number.
        if (Campo(r.Corpo, "status") == "REMOVIDA_PELO_USUARIO_RECEBEDOR") {
            if (c->Status != "ATIVA")
                return Problema(400, "CobOperacaoInvalida", "Cobrança não está ATIVA", "status " + c->Status);
            c->Status = "REMOVIDA_PELO_USUARIO_RECEBEDOR";
            ++c->Revisao;
        }
        return Resposta(200, CobrancaJSON(*c, true));
    }
    if (r.Metodo == "GET" && caminho == "/pix") {
        // The period must be given but does not filter: without a txid all payments are listed.
        if (r.Parametro("inicio").empty() || r.Parametro("fim").empty())
            return Problema(400, "ConsultaInvalida", "Consulta inválida", "inicio e fim são obrigatórios.");
        std::vector<TPagamento*> lista;
        for (TCobranca& c : cobrancas_)
            for (TPagamento& p : c.Pix)
                if (r.Parametro("txid").empty() || r.Parametro("txid") == p.TxId) lista.push_back(&p);
        std::string s = "{\"parametros\":{\"inicio\":" + Q(r.Parametro("inicio")) + ",\"fim\":" + Q(r.Parametro("fim")) +
                        ",\"paginacao\":{\"paginaAtual\":0,\"itensPorPagina\":100,\"quantidadeDePaginas\":1,"
                        "\"quantidadeTotalDeItens\":" + std::to_string(lista.size()) + "}},\"pix\":[";
        for (size_t i = 0; i < lista.size(); ++i) {
            Avancar(*lista[i]);
            s += (i ? "," : "") + PixJSON(*lista[i]);
        }
        return Resposta(200, s + "]}");
    }
    if (r.Metodo == "GET" && std::regex_match(caminho, m, pixId)) {
        TPagamento* p = PagamentoPorE2E(m[1]);
        if (!p) return Problema(404, "PixNaoEncontrado", "Pix não encontrado", "e2eid " + m[1].str());
        Avancar(*p);
        return Resposta(200, PixJSON(*p));
    }
    if (std::regex_match(caminho, m, devId)) {
        TPagamento* p = PagamentoPorE2E(m[1]);
        if (!p) return Problema(404, "PixNaoEncontrado", "Pix não encontrado", "e2eid " + m[1].str());
        const std::string id = m[2];
        auto existente = std::find_if(p->Devolucoes.begin(), p->Devolucoes.end(),
                                      [&](const TDevolucao& d) { return d.Id == id; });
        if (r.Metodo == "GET") {
            if (existente == p->Devolucoes.end())
                return Problema(404, "DevolucaoNaoEncontrada", "Devolução não encontrada", "id " + id);
            // Advances all refunds of the payment, not just this one. They change in place, so
            // existente stays valid.
            Avancar(*p);
            return Resposta(200, DevolucaoJSON(*existente));
        }
        if (r.Metodo != "PUT") return Problema(405, "MetodoNaoPermitido", "Método não permitido", r.Metodo);
        static const std::regex idValido(R"(^[a-zA-Z0-9]{1,35}$)");
        if (!std::regex_match(id, idValido))
            return Problema(400, "DevolucaoOperacaoInvalida", "Devolução inválida", "O id deve ter de 1 a 35 letras ou "
                                                                                    "dígitos.");
        // The same id asked again is the refund made under it.
        if (existente != p->Devolucoes.end()) return Resposta(201, DevolucaoJSON(*existente));
        // Only a new id gets this far, so repeating the request for a full refund returns that
        // refund and is not refused for lack of balance.
        const long valor = Centavos(Campo(r.Corpo, "valor"));
        // A refund not made frees its amount. On a payment of 10.00 with 6.00 returned and 3.00
        // not made, 4.00 is accepted and 4.01 refused.
        long usado = 0;
        for (const TDevolucao& d : p->Devolucoes)
            if (d.Status != "NAO_REALIZADO") usado += d.Centavos;
        if (valor <= 0 || usado + valor > p->Centavos)
            return Problema(400, "DevolucaoOperacaoInvalida", "Devolução inválida",
                            "O valor da devolução excede o valor disponível do Pix.");
        TDevolucao d;
        d.Id = id;
        char rtr[40];
        std::snprintf(rtr, sizeof rtr, "D%s%sRTR%08d", kISPB, Agora("%Y%m%d%H%M").c_str(), ++sequencia_);
        d.RtrId = rtr;
        d.Centavos = valor;
        d.Solicitacao = Agora();
        // The answer to the request itself says in process; the script begins with the next query.
        // It is copied here, so changing DesfechoDevolucao later affects only new refunds.
        d.Status = "EM_PROCESSAMENTO";
        d.Roteiro = DesfechoDevolucao;
        p->Devolucoes.push_back(d);
        criadas_.push_back(p->E2E + "/" + id + " " + Reais(valor));
        // The refund is already stored when its answer is dropped, so a client that repeats the
        // PUT with the same id finds it. The flag clears itself and affects one request.
        if (PerderRespostaDevolucao) {
            PerderRespostaDevolucao = false;
            TRespostaTeste perdida;
            perdida.Fechar = true;
            return perdida;
        }
        return Resposta(201, DevolucaoJSON(d));
    }
    return Problema(404, "NaoEncontrado", "Não encontrado", r.Metodo + " " + caminho);
}

}  // namespace quarv::testepix
