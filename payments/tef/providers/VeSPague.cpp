#include "payments/tef/providers/VeSPague.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "payments/tef/TEFD.h"
#include "platform/net/ClienteTCP.h"
#include "platform/os/Process.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Informacao.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Every "\xHH" as its Windows-1252 character; the rest (UTF-8 already) as it is.
std::string Desescapar(std::string_view t) {
    size_t i = t.find('\\');
    if (i == std::string_view::npos) return std::string(t);
    std::string r;
    r.reserve(t.size());
    r.append(t.data(), i);
    for (; i < t.size(); ++i) {
        if (t[i] == '\\' && i + 3 < t.size() && t[i + 1] == 'x') {
            const int a = Hex(t[i + 2]), b = Hex(t[i + 3]);
            if (a >= 0 && b >= 0) {
                const char byte = static_cast<char>(a * 16 + b);
                if (static_cast<unsigned char>(byte) < 128) r += byte;
                else r += rtl::ToUtf8(std::string_view(&byte, 1), rtl::TEncoding::Windows1252);
                i += 3;
                continue;
            }
        }
        r += t[i];
    }
    return r;
}

std::string_view SemUmParDeAspas(std::string_view v) {
    v = rtl::TrimView(v);
    if (!v.empty() && v.front() == '"') v.remove_prefix(1);
    if (!v.empty() && v.back() == '"') v.remove_suffix(1);
    return v;
}

bool Inteiro(std::string_view t, int& v) {
    if (t.empty()) return false;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

}  // namespace

std::string TextoParamVeSPague(std::string_view valor) { return Desescapar(SemUmParDeAspas(valor)); }

double NumeroVeSPague(std::string_view texto) {
    std::string t(rtl::Trim(texto));
    for (char& c : t)
        if (c == ',') c = '.';
    return rtl::StrToFloatDef(t, 0, rtl::InvariantFormatSettings());
}

rtl::TDateTime DataHoraVeSPague(std::string_view texto) {
    const std::string t(texto);
    // 1-based positions, as the client's texts are described.
    const auto parte = [&](size_t de, size_t n, int& v) { return de >= 1 && de - 1 < t.size() && Inteiro(std::string_view(t).substr(de - 1, n), v); };
    rtl::TDateTime data = 0, hora = 0;
    int a = 0, m = 0, d = 0;
    if (t.find('-') != std::string::npos) {
        if (!parte(1, 4, a) || !parte(6, 2, m) || !parte(9, 2, d) || !rtl::TryEncodeDate(a, m, d, data)) return 0;
    } else if (t.find('/') != std::string::npos) {
        if (!parte(1, 2, d) || !parte(4, 2, m) || !parte(7, 4, a) || !rtl::TryEncodeDate(a, m, d, data)) return 0;
    }
    const size_t p = t.find(':');
    if (p != std::string::npos) {
        const size_t pos = p + 1;   // 1-based
        int h = 0, n = 0, s = 0, z = 0;
        if (pos < 3 || !parte(pos - 2, 2, h) || !parte(pos + 1, 2, n) || !parte(pos + 4, 2, s)) return 0;
        // A time without milliseconds reads with none.
        if (pos + 7 <= t.size() && !parte(pos + 7, 3, z)) return 0;
        if (!rtl::TryEncodeTime(h, n, s, z, hora)) return 0;
    }
    return data + hora;
}

std::vector<std::string> ListaVeSPague(std::string_view valor) {
    std::vector<std::string> r;
    const std::string linhas = rtl::StringReplace(std::string(valor), "\";\"", "\"\n\"", rtl::rfReplaceAll);
    for (const std::string& item : rtl::SplitString(linhas, "\n")) r.push_back(TextoParamVeSPague(item));
    return r;
}

// ---- the command ---------------------------------------------------------------------------

void TREZoTEFDVeSPagueCmd::Clear() {
    params_.clear();
    indice_.clear();
    sequencial_ = 0;
    isColeta_ = false;
}

namespace {

// The name of a parameter line (before "=").
std::string_view NomeDaLinha(const std::string& l) {
    const size_t igual = l.find('=');
    return igual == std::string::npos ? std::string_view() : std::string_view(l).substr(0, igual);
}

// FNV-1a of the name with ASCII letters lower-cased.
size_t HashNome(std::string_view nome) {
    size_t h = 1469598103934665603ull;
    for (char c : nome) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
}

}  // namespace

int TREZoTEFDVeSPagueCmd::Indice(std::string_view nome) const {
    // An open-addressing table of the lines by name, made again after a
    // change; the first line of a name wins. An entry keeps the name's hash
    // and length, so a probe compares texts only when both match.
    if (indice_.empty() && !params_.empty()) {
        size_t tamanho = 16;
        while (tamanho < params_.size() * 2) tamanho *= 2;
        indice_.assign(tamanho, TEntradaIndice{});
        for (size_t i = 0; i < params_.size(); ++i) {
            const std::string_view n = NomeDaLinha(params_[i]);
            if (n.empty()) continue;
            const size_t h = HashNome(n);
            for (size_t p = h & (tamanho - 1);; p = (p + 1) & (tamanho - 1)) {
                TEntradaIndice& e = indice_[p];
                if (e.Linha < 0) {
                    e = {h, static_cast<uint32_t>(n.size()), static_cast<int>(i)};
                    break;
                }
                if (e.Hash == h && e.Tamanho == n.size() &&
                    rtl::SameTextAscii(std::string_view(params_[static_cast<size_t>(e.Linha)]).substr(0, e.Tamanho), n))
                    break;
            }
        }
    }
    if (indice_.empty()) return -1;
    const size_t mascara = indice_.size() - 1, h = HashNome(nome);
    for (size_t p = h & mascara; indice_[p].Linha >= 0; p = (p + 1) & mascara) {
        const TEntradaIndice& e = indice_[p];
        if (e.Hash == h && e.Tamanho == nome.size() &&
            rtl::SameTextAscii(std::string_view(params_[static_cast<size_t>(e.Linha)]).substr(0, e.Tamanho), nome))
            return e.Linha;
    }
    return -1;
}

const std::string* TREZoTEFDVeSPagueCmd::Valor(std::string_view nome) const {
    const int i = Indice(nome);
    return i < 0 ? nullptr : &params_[static_cast<size_t>(i)];
}

std::string TREZoTEFDVeSPagueCmd::GetParamString(std::string_view nome) const {
    const std::string* l = Valor(nome);
    return l ? TextoParamVeSPague(std::string_view(*l).substr(l->find('=') + 1)) : std::string();
}

int64_t TREZoTEFDVeSPagueCmd::GetParamInteger(std::string_view nome) const {
    const std::string t(rtl::Trim(GetParamString(nome)));
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() ? v : 0;
}

double TREZoTEFDVeSPagueCmd::GetParamDouble(std::string_view nome) const { return NumeroVeSPague(GetParamString(nome)); }

rtl::TDateTime TREZoTEFDVeSPagueCmd::GetParamDateTime(std::string_view nome) const {
    return DataHoraVeSPague(GetParamString(nome));
}

std::vector<std::string> TREZoTEFDVeSPagueCmd::GetParamStrings(std::string_view nome) const {
    const std::string* l = Valor(nome);
    if (!l) return {};
    return ListaVeSPague(SemUmParDeAspas(std::string_view(*l).substr(l->find('=') + 1)));
}

void TREZoTEFDVeSPagueCmd::AddParamString(std::string_view nome, std::string_view texto) {
    std::string linha = std::string(nome) + "=\"" + std::string(texto) + "\"";
    const int i = Indice(nome);
    if (i >= 0) {
        params_[static_cast<size_t>(i)] = std::move(linha);
        return;
    }
    params_.push_back(std::move(linha));
    indice_.clear();
}

void TREZoTEFDVeSPagueCmd::AddParamInteger(std::string_view nome, int64_t v) { AddParamString(nome, std::to_string(v)); }

void TREZoTEFDVeSPagueCmd::AddParamDouble(std::string_view nome, double v) {
    char buf[64];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    AddParamString(nome, ec == std::errc() ? std::string(buf, p) : std::string("0"));
}

void TREZoTEFDVeSPagueCmd::AddParamDateTime(std::string_view nome, rtl::TDateTime v, char Tipo) {
    const char t = static_cast<char>(std::toupper(static_cast<unsigned char>(Tipo)));
    const char* formato = t == 'D' ? "yyyy-mm-dd" : (t == 'H' || t == 'T') ? "hh:nn:ss.zzz" : "yyyy-mm-dd hh:nn:ss.zzz";
    AddParamString(nome, rtl::FormatDateTime(formato, v));
}

void TREZoTEFDVeSPagueCmd::AddParamStrings(std::string_view nome, const std::vector<std::string>& lista) {
    std::string v;
    for (size_t i = 0; i < lista.size(); ++i) v += (i ? ";\"" : "\"") + lista[i] + "\"";
    AddParamString(nome, v);
}

void TREZoTEFDVeSPagueCmd::AddParamLinhas(std::string_view texto) {
    for (const std::string& l : LinhasDoTexto(std::string(texto))) {
        const size_t igual = l.find('=');
        if (igual == std::string::npos) continue;
        const std::string_view nome = rtl::TrimView(std::string_view(l).substr(0, igual));
        if (!nome.empty()) AddParamString(nome, SemUmParDeAspas(std::string_view(l).substr(igual + 1)));
    }
}

void TREZoTEFDVeSPagueCmd::SetServico(const std::string& nome) {
    params_.clear();
    indice_.clear();
    isColeta_ = false;
    SetSequencial(Sequencial() + 1);
    SetRetorno(1);
    AddParamString("servico", nome);
}

int64_t TREZoTEFDVeSPagueCmd::Retorno() const { return GetParamInteger(NomeRetorno()); }

void TREZoTEFDVeSPagueCmd::SetRetorno(int64_t n) { AddParamInteger(NomeRetorno(), n); }

int TREZoTEFDVeSPagueCmd::Sequencial() {
    if (sequencial_ == 0) sequencial_ = static_cast<int>(GetParamInteger(NomeSequencial()));
    return sequencial_;
}

void TREZoTEFDVeSPagueCmd::SetSequencial(int n) {
    sequencial_ = n;
    if (!isColeta_) sequencialServico_ = n;
    AddParamInteger(NomeSequencial(), n);
}

std::string TREZoTEFDVeSPagueCmd::FrameEnvio() const {
    std::string t;
    for (const std::string& l : params_) t += l + "\r\n";
    return Desescapar(t);
}

std::string TREZoTEFDVeSPagueCmd::FrameParaLog(bool ocultarResposta) const {
    std::string t;
    for (const std::string& l : params_) {
        const size_t igual = l.find('=');
        const std::string chave = rtl::LowerCase(l.substr(0, igual == std::string::npos ? 0 : igual));
        const bool sigilosa = chave == "transacao_cartao_numero" || chave == "transacao_cartao_validade" ||
                              chave == "transacao_cartao_codigo_seguranca" ||
                              chave.find("senha") != std::string::npos || chave.find("trilha") != std::string::npos ||
                              (ocultarResposta && chave == "automacao_coleta_informacao");
        t += (sigilosa ? l.substr(0, igual + 1) + TextoOculto(SemUmParDeAspas(l.substr(igual + 1))) : l) + "\r\n";
    }
    return Desescapar(t);
}

void TREZoTEFDVeSPagueCmd::SetFrameEnvio(std::string_view frame) {
    params_.clear();
    indice_.clear();
    sequencial_ = 0;
    // One pass: CR LF is a line break; a quote before a line break ends a
    // parameter line, unless it opens the value ("=" before it: the value
    // starts with a break); every other break, and every byte outside
    // 32..127 (in Windows-1252), stays in its value as an escape.
    static const char hex[] = "0123456789ABCDEF";
    const auto escapar = [](std::string& l, unsigned char b) {
        l += "\\x";
        l += hex[b >> 4];
        l += hex[b & 15];
    };
    std::string linha;
    linha.reserve(64);
    const size_t n = frame.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(frame[i]);
        const bool crlf = c == '\r' && i + 1 < n && frame[i + 1] == '\n';
        if (crlf || c == '\n') {
            i += crlf ? 2 : 1;
            const size_t t = linha.size();
            if (t >= 1 && linha[t - 1] == '"' && !(t >= 2 && linha[t - 2] == '=')) {
                params_.push_back(std::move(linha));
                linha = std::string();
                linha.reserve(64);
            } else {
                escapar(linha, '\n');
            }
            continue;
        }
        if (c >= 32 && c < 128) {
            size_t k = i + 1;
            while (k < n && static_cast<unsigned char>(frame[k]) >= 32 && static_cast<unsigned char>(frame[k]) < 128) ++k;
            linha.append(frame.data() + i, k - i);
            i = k;
            continue;
        }
        if (c < 32) {
            escapar(linha, c);
            ++i;
            continue;
        }
        // A character of several UTF-8 bytes: its Windows-1252 byte.
        size_t k = i + 1;
        while (k < n && (static_cast<unsigned char>(frame[k]) & 0xC0) == 0x80) ++k;
        for (unsigned char b : rtl::FromUtf8(frame.substr(i, k - i), rtl::TEncoding::Windows1252)) escapar(linha, b);
        i = k;
    }
    if (!linha.empty()) params_.push_back(std::move(linha));
    isColeta_ = GetParamInteger("automacao_coleta_sequencial") > 0;
}

// ---- the reply -----------------------------------------------------------------------------

void TREZoTEFDRespVeSPague::GravaInformacao(std::string_view PalavraChave, std::string_view Informacao) {
    rtl::TREZoInformacao i;
    i.SetAsBinary(TextoParamVeSPague(Informacao));
    conteudo_.GravaInformacao(PalavraChave, i);
}

void TREZoTEFDRespVeSPague::ConteudoToProperty() {
    ValorTotal = 0;
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    std::string valoresParcelas, vencimentosParcelas;
    bool comValores = false, comVencimentos = false;
    TREZoTEFLinha linha;
    for (const std::string& texto : conteudo_.Conteudo()) {
        linha.SetLinha(texto);
        const std::string chave = rtl::LowerCase(linha.Chave());
        // Every value is read decoded: the texts a client sends with accents
        // (the product, the card brand, the shop) show as the characters.
        const std::string decodificado = linha.Informacao().AsBinary();
        if (chave == "transacao_administradora") {
            NFCeSAT.Bandeira = NomeAdministradora = Rede = decodificado;
        } else if (chave == "transacao_autorizacao") {
            NFCeSAT.Autorizacao = CodigoAutorizacaoTransacao = decodificado;
        } else if (chave == "transacao_codigo_vespague" || chave == "transacao_codigo_vspague") {
            NumeroLoteTransacao = linha.Informacao().AsInt64();
        } else if (chave == "transacao_comprovante_1via") {
            ImagemComprovante1aVia = LinhasDoTexto(decodificado);
        } else if (chave == "transacao_comprovante_2via") {
            ImagemComprovante2aVia = LinhasDoTexto(decodificado);
        } else if (chave == "transacao_comprovante_resumido" || chave == "transacao_valor_taxa_embarque" ||
                   chave == "transacao_valor_taxa_servico") {
        } else if (chave == "transacao_data") {
            DataHoraTransacaoComprovante = DataHoraVeSPague(decodificado);
        } else if (chave == "transacao_financiado") {
            TipoParcelamento = rtl::LowerCase(decodificado) == "estabelecimento" ? 0 : 1;
        } else if (chave == "transacao_nsu") {
            NSU = decodificado;
        } else if (chave == "transacao_pagamento") {
            ModalidadePagto = decodificado;
        } else if (chave == "transacao_parcela") {
            QtdParcelas = LimiteParcelas(linha.Informacao().AsInteger());
        } else if (chave == "transacao_parcela_valor") {
            valoresParcelas = decodificado;
            comValores = true;
        } else if (chave == "transacao_parcela_vencimento") {
            vencimentosParcelas = decodificado;
            comVencimentos = true;
        } else if (chave == "transacao_produto") {
            ModalidadePagtoDescrita = decodificado;
        } else if (chave == "transacao_tipo_cartao") {
            const std::string tipo = rtl::LowerCase(decodificado);
            TipoTransacao = tipo == "debito" ? 20 : 10;
            if (tipo == "debito") Debito = true;
            if (tipo == "credito") Credito = true;
        } else if (chave == "transacao_valor") {
            ValorTotal = NumeroVeSPague(decodificado);
        } else if (chave == "transacao_valor_ajuste") {
            Desconto = NumeroVeSPague(decodificado);
        } else if (chave == "transacao_valor_saque") {
            Saque = NumeroVeSPague(decodificado);
        } else if (chave == "transacao_vencimento") {
            DataVencimento = DataHoraVeSPague(decodificado);
        } else if (linha.Identificacao() == 27) {
            Finalizacao = decodificado;
        } else if (chave == "estabelecimento") {
            Estabelecimento = decodificado;
        } else if (chave == "transacao_rede_cnpj") {
            NFCeSAT.CNPJCredenciadora = decodificado;
        } else if (chave == "transacao_cartao_numero") {
            NFCeSAT.UltimosQuatroDigitos = decodificado;
        } else {
            ProcessarTipoInterno(linha);
        }
    }
    QtdLinhasComprovante = static_cast<int>(
        !ImagemComprovante1aVia.empty() ? ImagemComprovante1aVia.size() : ImagemComprovante2aVia.size());
    if (comValores && comVencimentos) {
        Parcelas.clear();
        const std::vector<std::string> valores = ListaVeSPague(SemUmParDeAspas(valoresParcelas));
        const std::vector<std::string> vencimentos = ListaVeSPague(SemUmParDeAspas(vencimentosParcelas));
        // The first item of each list is not an instalment.
        if (valores.size() == vencimentos.size())
            for (size_t i = 1; i < valores.size(); ++i) {
                TREZoTEFRespParcela p;
                p.Vencimento = DataHoraVeSPague(vencimentos[i]);
                p.Valor = NumeroVeSPague(valores[i]);
                Parcelas.push_back(p);
            }
    }
}

// ---- the provider --------------------------------------------------------------------------

namespace {

constexpr const char* kMensagemColeta = "automacao_coleta_mensagem";

// The operator's message of a reply: the collection step's, else the service's.
std::string MensagemDe(const TREZoTEFDVeSPagueCmd& r) {
    std::string m = r.GetParamString(kMensagemColeta);
    return m.empty() ? r.GetParamString("mensagem") : m;
}

}  // namespace

TREZoTEFDVeSPague::TREZoTEFDVeSPague(TREZoTEFD& AOwner) : TREZoTEFDClass(AOwner) {
    SetArqReq({});
    SetArqResp({});
    SetArqSTS({});
    SetArqTemp({});
    SetGPExeName({});
    SetTipo(gpVeSPague);
    SetName("VeSPague", "TREZoTEFDVeSPague");
    SetResp(std::make_unique<TREZoTEFDRespVeSPague>());
    SetNumVias(2);
}

TREZoTEFDVeSPague::~TREZoTEFDVeSPague() = default;

void TREZoTEFDVeSPague::SetTimeOut(int ms) {
    if (ms < 100) throw EREZoTEFDErro("Valor mínimo deve ser 100");
    timeOut_ = ms;
}

std::string TREZoTEFDVeSPague::ErroSocket(const std::string& titulo) const {
    const int codigo = socket_ ? socket_->UltimoErro() : net::kErroNaoConectado;
    const std::string texto = socket_ ? socket_->UltimoErroTexto() : std::string("Não conectado");
    return titulo + "\r\nEndereço: " + EnderecoIP + "\r\nPorta: " + Porta + "\r\nErro: " + std::to_string(codigo) +
           "-" + texto;
}

int TREZoTEFDVeSPague::AbrirConexao() {
    if (!socket_) socket_ = std::make_unique<net::TClienteTCP>();
    socket_->Desconectar();
    socket_->Conectar(EnderecoIP, rtl::StrToIntDef(rtl::Trim(Porta), 0), std::max(timeOut_, 1000));
    return socket_->UltimoErro();
}

int TREZoTEFDVeSPague::FecharConexao() {
    finalizado_ = true;
    if (!socket_) return 0;
    socket_->Desconectar();
    return socket_->UltimoErro();
}

void TREZoTEFDVeSPague::LiberarEntrada(const std::function<void()>& f) {
    const bool bloqueado = Owner().TecladoBloqueado();
    if (bloqueado) Owner().BloquearMouseTeclado(false);
    try {
        f();
    } catch (...) {
        if (bloqueado) Owner().BloquearMouseTeclado(true);
        throw;
    }
    if (bloqueado) Owner().BloquearMouseTeclado(true);
}

void TREZoTEFDVeSPague::Inicializar() {
    if (Inicializado()) return;
    if (!OnExibeMenu) throw EREZoTEFDErro("Evento \"OnExibeMenu\" não programado");
    if (!OnObtemCampo) throw EREZoTEFDErro("Evento \"OnObtemCampo\" não programado");
    int erro = AbrirConexao();
    if (erro == net::kErroConexaoRecusada && AutoAtivarGP && !GPExeName().empty() && !GPExeParams.empty()) {
        AtivarGP();
        for (int tentativa = 0; tentativa < 10 && erro == net::kErroConexaoRecusada; ++tentativa) {
            Owner().Dormir(1000);
            GravaLog("Tentativa de conexão " + std::to_string(tentativa));
            FecharConexao();
            erro = AbrirConexao();
        }
    }
    if (erro != 0) throw EREZoTEFDErro(ErroSocket("Erro ao conectar no V&SPague"));
    GravaLog(Name() + " Inicializado VeSPague");
    IniciarSessao();
    VerificarTransacoesPendentesClass(true);
    MarcarInicializado(true);
}

void TREZoTEFDVeSPague::DesInicializar() {
    FecharConexao();
    TREZoTEFDClass::DesInicializar();
}

void TREZoTEFDVeSPague::VerificaAtivo() {
    if (Inicializado()) TREZoTEFDClass::VerificaAtivo();
    else Inicializar();
}

void TREZoTEFDVeSPague::AtivarGP() {
    if (GPExeName().empty()) throw EREZoTEFDErro("Linha de comando de execuçao do V&SPague Cliente não definida");
    if (GPExeParams.empty())
        throw EREZoTEFDErro("Parametros de Execução para o V&SPague Cliente não informados\r\n"
                            "Especifique: IPSerividor Porta  Exemplo:\r\n" +
                            GPExeName() + " 192.168.0.10 60906");
    GravaLog("Ativando V&SPague Client: " + GPExeName() + " " + GPExeParams);
    // The program and its arguments, each one argument: no shell reads them.
    try {
        os::StartProgram(rtl::ToNativePath(GPExeName()), os::ParseCommandLine(GPExeParams));
    } catch (const rtl::Exception& e) {
        throw EREZoTEFDErro("Não foi possível executar o V&SPague Cliente:\r\n" + GPExeName() + "\r\n" + e.Message());
    }
    Owner().Dormir(2000);
    Owner().RestaurarFocoAplicacao();
}

void TREZoTEFDVeSPague::VerificarTransacoesPendentesClass(bool) {
    char estado = 'O';
    try {
        estado = Owner().EstadoECF();
    } catch (...) {
        estado = 'O';
    }
    if (estado == 'N' || estado == 'O' || estado == 'P' || estado == 'V') {
        bool pendente = false;
        for (const std::string& a : ArquivosBackup())
            if (rtl::ExtractFileName(a).find("..") == std::string::npos) pendente = true;
        if (!pendente) return;
        Owner().DoExibeMsg(opmOK, "Há pelo menos uma transação PENDENTE.\r\nFavor realizar o DESFAZIMENTO no menu "
                                  "Administrativo -> pedende.\r\nCancelar o cupom fiscal!");
        CancelarTransacoesPendentesClass();
    } else {
        ConfirmarEReimprimirBackups();
    }
}

// ---- the conversation ----

void TREZoTEFDVeSPague::IniciarSessao() {
    if (!finalizado_) return;
    finalizado_ = false;
    try {
        // The client may answer the start with something else: a few tries,
        // then its message.
        for (int tentativa = 1;; ++tentativa) {
            reqVS_.SetServico("iniciar");
            reqVS_.AddParamString("aplicacao", Aplicacao);
            reqVS_.AddParamString("versao", AplicacaoVersao);
            reqVS_.AddParamString("aplicacao_tela", AplicacaoTela);
            reqVS_.AddParamString("terminal", Terminal);
            TransmitirRequisicao();
            if (respVS_.Sequencial() < reqVS_.Sequencial()) reqVS_.SetSequencial(respVS_.Sequencial());
            if (respVS_.Retorno() == 1 && respVS_.Servico() == "iniciar") return;
            if (tentativa >= std::max(1, TentativasSessao)) {
                const std::string m = MensagemDe(respVS_);
                throw EREZoTEFDSTSInvalido(m.empty() ? "O V&SPague não iniciou a conversa (retorno " +
                                                           std::to_string(respVS_.Retorno()) + ")"
                                                     : m);
            }
        }
    } catch (...) {
        finalizado_ = true;
        throw;
    }
}

void TREZoTEFDVeSPague::FinalizarSessao() {
    if (finalizado_) return;
    finalizado_ = true;
    reqVS_.SetServico("finalizar");
    TransmitirRequisicao();
    if (respVS_.Sequencial() < reqVS_.Sequencial()) reqVS_.SetSequencial(respVS_.Sequencial());
}

void TREZoTEFDVeSPague::EnviarComando() {
    const std::string texto = reqVS_.FrameEnvio() + Terminador;
    const std::string bytes = rtl::FromUtf8(texto, rtl::TEncoding::Windows1252);
    for (int vez = 0;; ++vez) {
        GravaLog("TRANSMITINDO ->\r\n" + reqVS_.FrameParaLog(respostaDigitada_) + Terminador);
        const bool ok = socket_->Enviar(bytes, timeOut_);
        const int codigo = socket_->UltimoErro();
        GravaLog("  TRANSMITIDO, (" + std::to_string(codigo) + ") " + socket_->UltimoErroTexto() + "\r\n");
        if (ok) return;
        if (vez > 0 || (codigo != net::kErroConexaoReiniciada && codigo != net::kErroNaoConectado))
            throw EREZoTEFDErro(ErroSocket("Erro ao Transmitir Comando para V&SPague"));
        GravaLog("** Tentando Re-conexao");
        const bool aberta = !finalizado_;
        FecharConexao();
        Owner().Dormir(1000);
        AbrirConexao();
        finalizado_ = !aberta;
    }
}

void TREZoTEFDVeSPague::EnviarAbortar() {
    const int n = reqVS_.Sequencial();
    reqVS_.Clear();
    reqVS_.SetIsColeta(true);
    reqVS_.SetSequencial(n + 1);
    reqVS_.SetRetorno(9);
    EnviarComando();
}

void TREZoTEFDVeSPague::TransmitirRequisicao() {
    if (!socket_) throw EREZoTEFDErro("TEF " + Name() + " não inicializado");
    respVS_.Clear();
    EnviarComando();
    for (;;) {
        GravaLog("Aguardando Resposta do V&SPague");
        std::string bytes;
        if (!socket_->ReceberAte(rtl::FromUtf8(Terminador, rtl::TEncoding::Windows1252), timeOut_, bytes)) {
            const int codigo = socket_->UltimoErro();
            GravaLog("<- ERRO, (" + std::to_string(codigo) + ") " + socket_->UltimoErroTexto());
            if (codigo != net::kErroTempoEsgotado) throw EREZoTEFDErro(ErroSocket("Erro ao Receber resposta do V&SPague"));
            bool interromper = false;
            if (Owner().OnAguardaResp) Owner().OnAguardaResp("23", 0, interromper);
            if (interromper) {
                GravaLog("** Interrompido pelo usuário **");
                EnviarAbortar();
            }
            continue;
        }
        const std::string texto = rtl::ToUtf8(bytes, rtl::TEncoding::Windows1252);
        respVS_.SetFrameEnvio(texto);
        GravaLog("<- RECEBIDO\r\n" + respVS_.FrameParaLog(false) + Terminador);
        const int64_t s = respVS_.Retorno();
        if (s == 2) {
            reqVS_.SetSequencial(respVS_.Sequencial());
            EnviarComando();
            continue;
        }
        if (s == 9) {
            GravaLog("** Erro de dados inválidos **");
            EnviarAbortar();
        }
        break;
    }
    AvaliarRetorno();
}

void TREZoTEFDVeSPague::AvaliarRetorno() {
    const int64_t s = respVS_.Retorno();
    if (s == 0 || s == 1 || s == 3) return;
    std::string m = respVS_.GetParamString(respVS_.IsColeta() ? kMensagemColeta : "mensagem");
    if (m.empty()) {
        if (s == 5 || s == 9) m = "Parâmetros insuficientes ou inválidos";
        else if (s == 8) m = "Tempo limite de espera excedido";
        else return;
    }
    if (s == 9) {
        reqVS_.SetSequencial(reqVS_.SequencialServico());
        try {
            FinalizarSessao();
        } catch (const rtl::Exception& e) {
            GravaLog(Name() + " FinalizarSessao: " + e.Message());
        }
    }
    throw EREZoTEFDSTSInvalido(m);
}

// ---- the transaction ----

int TREZoTEFDVeSPague::SolicitarTransacao(const std::string& Transacao, const std::string& Nome,
                                          const std::string& Extras, const std::string& Documento, double Valor) {
    if (aguardandoResposta_) throw EREZoTEFDErro("Requisição anterior não concluida");
    cancelandoTransacao_ = rtl::UpperCase(Transacao) == "ADMINISTRACAO CANCELAR";
    IniciarSessao();
    reqVS_.SetServico("executar");
    reqVS_.AddParamString("transacao", Transacao);
    if (Valor > 0) reqVS_.AddParamDouble("transacao_valor", Valor);
    if (!TransacaoOpcao.empty()) reqVS_.AddParamString("transacao_opcao", TransacaoOpcao);
    if (Transacao == TransacaoCRT) reqVS_.AddParamInteger("transacao_valor_ajuste", 0);
    reqVS_.AddParamLinhas(Extras);
    TransmitirRequisicao();

    Resp().Clear();
    const int64_t s = respVS_.Retorno();
    if (s == 0 || s == 1) {
        const int sequencial = reqVS_.Sequencial();
        const std::string documento = Documento.empty() ? std::to_string(fpIDSeq) : Documento;
        TREZoTEFArquivo& c = Resp().Conteudo();
        c.GravaInformacao(899, 100, Nome);
        c.GravaInformacao(899, 101, std::to_string(sequencial));
        c.GravaInformacao(899, 102, documento);
        c.GravaInformacao(899, 103, std::to_string(static_cast<int64_t>(std::llround(Valor * 100))));
        c.GravaInformacao(27, 0, Transacao + "|" + std::to_string(sequencial));
        Resp().TipoGP = Tipo();
        Req().Clear();
        Req().SetHeader(Nome);
        Req().SetID(sequencial);
        Req().SetDocumentoVinculado(documento);
        Req().SetValorTotal(Valor);
    }
    return static_cast<int>(s);
}

int TREZoTEFDVeSPague::ObterResposta() {
    aguardandoResposta_ = true;
    Owner().BloquearMouseTeclado(true);
    auto fim = [this] {
        aguardandoResposta_ = false;
        Owner().BloquearMouseTeclado(false);
    };
    int s = 0;
    try {
        s = static_cast<int>(respVS_.Retorno());
        if (respVS_.IsColeta()) {
            ProcessarColeta();
            s = static_cast<int>(respVS_.Retorno());
        }
        if (s < 2) {
            auto& r = static_cast<TREZoTEFDRespVeSPague&>(Resp());
            r.Conteudo().GravaInformacao(899, 101, std::to_string(respVS_.Sequencial()));
            bool comComprovante = false;
            for (const std::string& l : respVS_.Params()) {
                const size_t igual = l.find('=');
                if (igual == std::string::npos || igual == 0) continue;
                const std::string nome = l.substr(0, igual);
                if (nome.find("transacao_comprovante_") != std::string::npos) comComprovante = true;
                if (std::string_view("retorno,sequencial,servico").find(nome) != std::string_view::npos) continue;
                r.GravaInformacao(nome, std::string_view(l).substr(igual + 1));
            }
            if (comComprovante && s == 1) r.Conteudo().GravaInformacao(27, 0, "");
            r.ConteudoToProperty();
        }
    } catch (...) {
        fim();
        throw;
    }
    fim();
    return s;
}

void TREZoTEFDVeSPague::ProcessarColeta() {
    const int n = reqVS_.Sequencial();
    std::vector<std::pair<int, std::string>> dadas;
    auto resposta = [&](int k) {
        for (const auto& [seq, r] : dadas)
            if (seq == k) return r;
        return std::string();
    };
    bool confirmado = false;
    auto confirmarCancelamento = [&](const std::string& pergunta) {
        confirmado = true;
        if (Owner().DoExibeMsg(opmYesNo, pergunta + "\r\n\r\nConfirma o cancelamento desta transação?") != TEFmrYes)
            return false;
        fpSalvarArquivoBackup = false;
        return true;
    };
    while (respVS_.IsColeta() && respVS_.Retorno() == 0) {
        const std::string mensagem = respVS_.GetParamString(kMensagemColeta);
        const std::string mascara = respVS_.GetParamString("automacao_coleta_mascara");
        const std::string tipoTexto = respVS_.GetParamString("automacao_coleta_tipo");
        const char tipo = tipoTexto.empty() ? ' ' : tipoTexto[0];
        const std::vector<std::string> opcoes = respVS_.GetParamStrings("automacao_coleta_opcao");
        const std::vector<std::string> memo = LinhasDoTexto(respVS_.GetParamString("automacao_coleta_video_mensagem"));
        const std::string maiusculas = rtl::UpperCase(mensagem);
        std::string r;
        // An operator who gives no answer (an empty field, no menu choice, a
        // "no" to the cancellation question) aborts the step.
        bool abortar = false;
        if (cancelandoTransacao_ && !confirmado && maiusculas.find("SOLICITANDO") != std::string::npos)
            abortar = !confirmarCancelamento("Data da Venda: " + resposta(3) + "\r\nValor da Venda: " + resposta(5) +
                                             "\r\nDocto: " + resposta(4));
        if (abortar) {
        } else if (opcoes.empty()) {
            if (tipo == ' ') {
                if (!mensagem.empty()) Owner().DoExibeMsg(opmExibirMsgOperador, mensagem);
            } else {
                bool digitado = false;
                LiberarEntrada([&] { OnObtemCampo(mensagem, mascara, tipo, r, digitado); });
                abortar = r.empty();
            }
        } else if (opcoes.size() == 1) {
            r = opcoes[0];
        } else if (opcoes.size() == 2 && opcoes[0] == "Sim" && opcoes[1] == "Não") {
            const int escolha = Owner().DoExibeMsg(opmYesNo, mensagem);
            r = escolha == TEFmrYes ? "Sim" : escolha == TEFmrNo ? "Não" : "";
            abortar = r.empty();
        } else {
            int item = -1;
            LiberarEntrada([&] { OnExibeMenu(mensagem, opcoes, memo, item); });
            if (item >= 0 && item < static_cast<int>(opcoes.size())) r = opcoes[static_cast<size_t>(item)];
            abortar = r.empty();
        }
        const int sequencial = respVS_.Sequencial();
        reqVS_.Clear();
        reqVS_.SetIsColeta(true);
        reqVS_.SetSequencial(sequencial);
        respostaDigitada_ = opcoes.empty() && tipo != ' ';
        if (!abortar && !r.empty()) {
            if (tipo == 'N') reqVS_.AddParamDouble("automacao_coleta_informacao", NumeroVeSPague(r));
            else reqVS_.AddParamString("automacao_coleta_informacao", r);
            dadas.emplace_back(sequencial, r);
        }
        if (!abortar && cancelandoTransacao_ && !confirmado && maiusculas == "VALOR CANCELAMENTO")
            abortar = !confirmarCancelamento("Data da Venda: " + resposta(3) + "\r\nValor da Venda: " + resposta(5) +
                                             "\r\nValor a Cancelar: " + resposta(7) + "\r\nDocto: " + resposta(4));
        if (abortar) {
            GravaLog("** Coleta cancelada pelo operador **");
            reqVS_.Clear();
            reqVS_.SetIsColeta(true);
            reqVS_.SetSequencial(sequencial);
            reqVS_.SetRetorno(9);
        } else {
            reqVS_.SetRetorno(0);
        }
        TransmitirRequisicao();
        respostaDigitada_ = false;
    }
    reqVS_.Clear();
    reqVS_.SetSequencial(n);
}

void TREZoTEFDVeSPague::FinalizarRequisicao() {
    if (respVS_.IsColeta() && respVS_.Retorno() == 0) ProcessarColeta();
    const std::string mensagem = MensagemDe(respVS_);
    try {
        FinalizarSessao();
    } catch (const rtl::Exception& e) {
        GravaLog(Name() + " FinalizarRequisicao: " + e.Message());
    }
    if (!mensagem.empty()) Owner().DoExibeMsg(opmOK, mensagem);
}

void TREZoTEFDVeSPague::ProcessarResposta() {
    VerificarRequisicaoIniciada();
    GravaLog(Name() + " ProcessarResposta: " + Owner().Req().Header());
    Owner().SetEstadoResp(respProcessando);
    TREZoTEFDResp& r = Resp();
    if (r.ImagemComprovante1aVia.empty() && r.ImagemComprovante2aVia.empty()) {
        if (!r.TextoEspecialOperador.empty()) Owner().DoExibeMsg(opmOK, r.TextoEspecialOperador);
        FinalizarRequisicao();
        return;
    }
    // A cancellation is confirmed before its receipt prints (and leaves no
    // backup: the confirmation question switched it off).
    try {
        ImprimirComoPendente([&] {
            if (cancelandoTransacao_) Owner().CNF(r.Rede, r.NSU, r.Finalizacao, r.DocumentoVinculado);
        });
    } catch (...) {
        fpSalvarArquivoBackup = true;
        throw;
    }
    fpSalvarArquivoBackup = true;
}

bool TREZoTEFDVeSPague::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
    return RegistrarPagamentoAprovado(IndiceFPG_ECF, Valor, "Impressora não responde\r\nDeseja imprimir novamente ?");
}

// ---- the operations ----

std::string TREZoTEFDVeSPague::ExtrasDaRequisicao() {
    // The host's parameter lines; the request's own numbered fields (header,
    // ID, document of the last transaction) are not the client's. Taken
    // once: a failed transaction leaves none for the next.
    std::string extras;
    for (const std::string& l : Req().Conteudo().Conteudo()) {
        const size_t igual = l.find('=');
        const std::string chave = rtl::Trim(l.substr(0, igual == std::string::npos ? 0 : igual));
        if (chave.empty() || (chave.size() >= 7 && std::isdigit(static_cast<unsigned char>(chave[0])) &&
                              chave.find('-') != std::string::npos))
            continue;
        extras += l + "\r\n";
    }
    Req().Clear();
    return extras;
}

void TREZoTEFDVeSPague::ATV() {
    IniciarSessao();
    FinalizarSessao();
}

bool TREZoTEFDVeSPague::ADM() {
    std::string transacao = rtl::Trim(TransacaoADM);
    if (transacao.empty()) {
        IniciarSessao();
        reqVS_.SetServico("consultar");
        TransmitirRequisicao();
        if (respVS_.Retorno() == 1) {
            const std::vector<std::string> lista = respVS_.GetParamStrings("transacao");
            std::vector<std::string> nomes;
            for (const std::string& t : lista)
                if (std::string_view("Cartao|Cheque").find(rtl::Copy(t, 1, 6)) == std::string_view::npos)
                    nomes.push_back(t);
            std::sort(nomes.begin(), nomes.end());
            if (!nomes.empty()) {
                int item = static_cast<int>(lista.size());
                LiberarEntrada([&] { OnExibeMenu("Escolha a Transação", nomes, {}, item); });
                if (item >= 0 && item < static_cast<int>(nomes.size())) transacao = nomes[static_cast<size_t>(item)];
            }
        }
    }
    if (transacao.empty()) return true;
    int s = SolicitarTransacao(transacao, "ADM", ExtrasDaRequisicao(), {}, 0);
    if (s == 0 || s == 1) s = ObterResposta();
    ProcessarResposta();
    FinalizarSessao();
    return s < 2;
}

bool TREZoTEFDVeSPague::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            int) {
    ValidarValorPagamento(Valor);
    const std::string transacao = rtl::LowerCase(TransacaoPix) == "digital pagar" ? "Digital Pagar" : TransacaoCRT;
    int s = SolicitarTransacao(transacao, "CRT", ExtrasDaRequisicao(), DocumentoVinculado, Valor);
    if (s == 0) s = ObterResposta();
    if (s > 1) FinalizarRequisicao();
    else ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
    return s < 2;
}

bool TREZoTEFDVeSPague::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            const std::string&, char, const std::string&, rtl::TDateTime, const std::string&,
                            const std::string&, const std::string&, const std::string&, const std::string&,
                            const std::string&, const std::string&, const std::string&) {
    ValidarValorPagamento(Valor);
    int s = SolicitarTransacao(TransacaoCHQ, "CHQ", {}, DocumentoVinculado, Valor);
    if (s == 0) s = ObterResposta();
    if (s > 1) FinalizarRequisicao();
    else ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
    return s < 2;
}

bool TREZoTEFDVeSPague::CNC(std::string, std::string NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                            std::string) {
    TREZoTEFArquivo& c = Req().Conteudo();
    if (!rtl::Trim(NSU).empty()) c.GravaInformacao("transacao_nsu", "\"" + rtl::Trim(NSU) + "\"");
    if (DataHoraTransacao > 0)
        c.GravaInformacao("transacao_data", "\"" + rtl::FormatDateTime("dd/mm/yyyy", DataHoraTransacao) + "\"");
    int s = SolicitarTransacao(TransacaoCNC, "CNC", ExtrasDaRequisicao(), {}, Valor);
    if (s == 0) s = ObterResposta();
    ProcessarResposta();
    return s < 2;
}

namespace {

// "transacao|sequencial" of a transaction to confirm or undo.
void EnviarFinalizacao(TREZoTEFDVeSPagueCmd& req, const std::string& Finalizacao, int retorno) {
    const size_t barra = Finalizacao.find('|');
    req.SetServico("executar");
    req.AddParamString("transacao", Finalizacao.substr(0, barra));
    req.SetRetorno(retorno);
    req.SetSequencial(barra == std::string::npos ? 0 : rtl::StrToIntDef(Finalizacao.substr(barra + 1), 0));
}

}  // namespace

void TREZoTEFDVeSPague::CNF(std::string, std::string NSU, std::string Finalizacao, std::string) {
    if (!Finalizacao.empty()) {
        EnviarFinalizacao(reqVS_, Finalizacao, 0);
        TransmitirRequisicao();
    }
    TREZoTEFDRespostasPendentes& pend = Owner().RespostasPendentes();
    const int p = pend.Count();
    if (p == 1 || (p > 1 && pend.Objects(p - 1).NSU == NSU)) FinalizarRequisicao();
}

void TREZoTEFDVeSPague::NCN(std::string, std::string NSU, std::string Finalizacao, double Valor, std::string) {
    if (!Finalizacao.empty()) {
        try {
            EnviarFinalizacao(reqVS_, Finalizacao, 9);
            TransmitirRequisicao();
        } catch (const EREZoTEFDErro&) {
            if (respVS_.Retorno() != 5) throw;
            TratarPendencia(NSU, Valor);
            return;
        }
    }
    FinalizarRequisicao();
}

void TREZoTEFDVeSPague::TratarPendencia(const std::string& NSU, double Valor) {
    std::string extras;
    if (!rtl::Trim(NSU).empty()) extras = "transacao_nsu=\"" + rtl::Trim(NSU) + "\"";
    const bool confirmar = TemPendencias;
    // The option is this transaction's: the next ones go without it.
    const std::string opcao = TransacaoOpcao;
    if (confirmar) TransacaoOpcao = "Confirmar";
    int s = 0;
    try {
        s = SolicitarTransacao(TransacaoPendente, "ADM", extras, {}, Valor);
    } catch (...) {
        TransacaoOpcao = opcao;
        throw;
    }
    TransacaoOpcao = opcao;
    if (s == 0) ObterResposta();
    if (confirmar) {
        TemPendencias = false;
        FinalizarRequisicao();
        if (respVS_.Retorno() == 9) throw EREZoTEFDErro("A operação de desfazimento será reiniciada.");
    } else {
        ProcessarResposta();
    }
}

std::string TREZoTEFDVeSPague::ObtemDadosPinPad(const std::string& pTipoDocumento) {
    std::string informacao;
    IniciarSessao();
    try {
        reqVS_.SetServico("coletar");
        reqVS_.AddParamString("mensagem", pTipoDocumento + "E");
        TransmitirRequisicao();
        if (respVS_.Retorno() == 1) {
            const std::string dado = respVS_.GetParamString("transacao_informacao");
            reqVS_.SetServico("perguntar");
            reqVS_.AddParamString("mensagem", pTipoDocumento + "C+" + dado);
            TransmitirRequisicao();
            if (respVS_.Retorno() == 1) informacao = dado;
        }
    } catch (...) {
        try {
            FinalizarSessao();
        } catch (...) {
        }
        throw;
    }
    FinalizarSessao();
    respVS_.Clear();
    return informacao;
}

}  // namespace quarv::tef
