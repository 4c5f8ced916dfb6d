#pragma once
// For the tests of the roads that sign a document: what each does a minute
// after the certificate's end. Include only from *_test.cpp files.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace quarv::teste {

// "O certificado digital expirou em dd/mm/yyyy hh:nn": the end (UTC) on
// Brasília's clock, as the refusal tells it for a company of São Paulo.
inline std::string CertificadoExpirouEmBrasilia(rtl::TDateTime fim) {
    return "O certificado digital expirou em " + rtl::FormatDateTime("dd/mm/yyyy hh:nn", fim - 3.0 / 24);
}

// A road that signs: its name and what the user does on it.
struct TCaminhoAssinado {
    const char* nome;
    std::function<void()> fazer;
};

// Each road refused with the message that tells when the certificate ended
// and to load a new one (a road that went on gives "(assinado)").
inline void ConferirRecusados(const std::vector<TCaminhoAssinado>& caminhos, rtl::TDateTime fim) {
    const std::string expirou = CertificadoExpirouEmBrasilia(fim);
    for (const TCaminhoAssinado& c : caminhos) {
        SCOPED_TRACE(c.nome);
        std::string erro = "(assinado)";
        try {
            c.fazer();
        } catch (const std::exception& e) {
            erro = e.what();
        }
        EXPECT_NE(erro.find(expirou), std::string::npos) << erro;
        EXPECT_NE(erro.find("carregue um novo certificado digital"), std::string::npos) << erro;
    }
}

}  // namespace quarv::teste
