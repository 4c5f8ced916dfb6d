#pragma once
// Test support for the boleto printouts and mails: what a command writes, a
// PDF's text and bar codes as poppler-utils and zbar-tools read them, and
// the mail account sending to the fake server.
#include <cstdio>
#include <string>
#include <utility>

#include "framework/CadastroTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

namespace quarv::teste {

inline std::string Saida(const std::string& comando) {
    std::string r;
    if (FILE* p = ::popen(comando.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.append(buf, n);
        ::pclose(p);
    }
    return r;
}

// Without blanks and line breaks (the extraction spaces glyphs apart).
inline std::string SemEspacos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f') r += c;
    return r;
}

inline std::string TextoDoPdf(const std::string& pdf) {
    return SemEspacos(Saida("pdftotext '" + pdf + "' - 2>/dev/null"));
}

// The bar codes zbarimg reads on the PDF's first page ("I2/5:" + digits).
inline std::string CodigosDoPdf(const std::string& pdf) {
    const std::string png = pdf.substr(0, pdf.size() - 4) + "-pagina";
    Saida("pdftoppm -r 200 -png -singlefile '" + pdf + "' '" + png + "'");
    const std::string lidos = Saida("zbarimg -q '" + png + ".png' 2>/dev/null");
    rtl::DeleteFile(png + ".png");
    return lidos;
}

// Mail account 1 of the company sending through the fake SMTP server.
inline void ContaEmailDeTeste(db::TIBDatabase& bd, int porta) {
    for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, std::string>>{
             {"email.smtp.servername", "127.0.0.1"},
             {"email.smtp.port", std::to_string(porta)},
             {"email.smtp.email", "cobranca@avila.com.br"}})
        Executar(bd, {rtl::Format("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('%s', 4, '%s') "
                                  "matching (NOME)",
                                  {std::string(chave), valor})});
}

}  // namespace quarv::teste
