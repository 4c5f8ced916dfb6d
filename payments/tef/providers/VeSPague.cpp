#include "payments/tef/providers/VeSPague.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/rtl/Encoding.h"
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
            QtdParcelas = linha.Informacao().AsInteger();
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

}  // namespace quarv::tef
