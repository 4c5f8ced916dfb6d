#include "payments/tef/providers/CliDTEFResposta.h"

#include <charconv>

#include "platform/rtl/Format.h"
#include "platform/rtl/Informacao.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

std::string Log(std::string_view v) {
    v = v.substr(0, v.find('\0'));
    if (v.size() > 258) v = v.substr(0, 258);
    return rtl::TrimRight(v);
}

// n characters from the 1-based position p (shorter or empty past the end).
std::string Pedaco(const std::string& log, size_t p, size_t n) {
    return p - 1 < log.size() ? log.substr(p - 1, n) : std::string();
}

// The whole number of cents in the text, written back in its shortest form.
int64_t Centavos(const std::string& t) {
    const std::string s = rtl::Trim(t);
    int64_t v = 0;
    const auto [fim, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && fim == s.data() + s.size() ? v : 0;
}

struct TTipoCartao {
    const char *Log, *Codigo, *Nome;
};
constexpr TTipoCartao kTipos[] = {
    {"CHQ", "00", "Cheque"},          {"CDB", "01", "Cartão de Débito"},  {"CCR", "02", "Cartão de Crédito"},
    {"CCV", "03", "Cartão tipo Voucher"}, {"CEL", "04", "Recarga Celular"}, {"QRC", "05", "QR Code"},
    {"CCD", "06", "Crediário"},       {"CPR", "07", "Private Label"},
};

}  // namespace

std::vector<std::string> MontarResposta(const std::string& Controle, const std::vector<std::string>& Linhas,
                                        std::string_view LogSimples, std::string_view LogEstendido) {
    const std::string log = Log(LogSimples), estendido = Log(LogEstendido);
    std::string via1, via2;
    bool segunda = false;
    for (const std::string& l : Linhas) {
        (segunda ? via2 : via1) += l + "\r\n";
        if (!segunda && l.find("NSU D-TEF") != std::string::npos) segunda = true;
    }
    std::string codigo = "99", nome = "Outros Cartões";
    for (const TTipoCartao& t : kTipos)
        if (Pedaco(log, 11, 3) == t.Log) {
            codigo = t.Codigo;
            nome = t.Nome;
        }
    const std::string f = Pedaco(log, 112, 2);
    const std::string forma = f == "AV" ? "00" : f == "PD" ? "01" : f == "PS" ? "02" : f == "PC" ? "03" : "";

    std::vector<std::string> r;
    const auto campo = [&](int id, const std::string& valor) { r.push_back(ChaveTEF(id, 0) + " = " + valor); };
    // Texts the reply reads decoded go escaped (ASCII stays as it is).
    const auto texto = [&](int id, const std::string& valor) { campo(id, rtl::EscaparBytes(valor)); };
    campo(134, Controle);
    campo(100, codigo + forma);
    texto(101, nome);
    campo(102, "T.E.F.");
    campo(105, Pedaco(log, 18, 4) + Pedaco(log, 16, 2) + Pedaco(log, 14, 2) + Pedaco(log, 22, 6));
    texto(121, via1);
    texto(122, via2);
    if (codigo == "04") {
        texto(123, rtl::Trim(Pedaco(log, 14, 8)));
        texto(124, rtl::Trim(Pedaco(log, 22, 6)));
        texto(125, rtl::Trim(Pedaco(log, 47, 12)));
        texto(126, rtl::Trim(Pedaco(log, 62, 12)));
        texto(127, rtl::Trim(Pedaco(log, 74, 5)));
        texto(128, rtl::Trim(Pedaco(log, 81, 40)));
    }
    if (codigo == "01") campo(130, std::to_string(Centavos(Pedaco(log, 215, 12))));
    if (codigo == "06") texto(131, Pedaco(log, 50, 2));
    if (codigo == "01" || codigo == "02" || codigo == "03") texto(131, Pedaco(log, 60, 2));
    texto(132, Pedaco(estendido, 75, 4));
    campo(133, codigo == "05" ? Pedaco(log, 147, 6) : Pedaco(log, 167, 6));
    if (const int64_t desconto = Centavos(Pedaco(estendido, 51, 12)); desconto > 0)
        campo(135, std::to_string(desconto));
    campo(140, Pedaco(estendido, 120, 14));
    return r;
}

bool TREZoTEFDRespCliDTEF::LerCampoProprio(const TREZoTEFLinha& linha) {
    const rtl::TREZoInformacao& v = linha.Informacao();
    switch (linha.Identificacao()) {
    case 123:
    case 124: break;
    case 125: NumeroRecargaCelular = v.AsBinary(); break;
    case 126: ValorRecargaCelular = rtl::StrToFloatDef(v.AsBinary(), 0, rtl::InvariantFormatSettings()); break;
    case 127: CodigoOperadoraCelular = v.AsBinary(); break;
    case 128: NomeOperadoraCelular = v.AsBinary(); break;
    case 132: CodigoBandeiraPadrao = v.AsBinary(); break;
    case 135:
        Desconto = v.AsFloat();
        ValorTotal -= Desconto;
        break;
    case 140: NFCeSAT.CNPJCredenciadora = v.AsString(); break;
    case 158: CodigoRedeAutorizada = v.AsBinary(); break;
    default: return false;
    }
    return true;
}

}  // namespace quarv::tef
