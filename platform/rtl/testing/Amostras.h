#pragma once
// Samples for review: a copy of each file the system writes for an outside
// party (fiscal XML, bank files, tax files, receipt-printer bytes, PDFs,
// e-mails) that a test produces, kept under the test output folder
// (QUARV_TEST_OUTPUT_DIR) as <area>/<run>/<test case>-<name>. The run is the
// CTest test's name (QUARV_TESTE_EXECUCAO, set by quarv_add_test), else the
// program's with its process id: a program run twice at once (on another
// clock, another display) never writes, nor reads back, a file of its other
// run. Header only: every
// test program links the test framework it asks for the test's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/rtl/testing/PastaAmostras.h"

namespace rtl::teste {

using amostras::ExecucaoDoTeste;
using amostras::PastaAmostras;
using amostras::PastaSaidaDosTestes;

// "Suite.Caso" of the running test (parameters included), usable as a file
// name; empty outside a test.
inline std::string CasoDeTeste() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!t) return {};
    std::string n = std::string(t->test_suite_name()) + "." + t->name();
    for (char& c : n)
        if (c == '/' || c == '\\' || c == ' ' || c == ':') c = '_';
    return n;
}

// Writes the bytes as <area>/<test case>-<nome> (replacing an older copy);
// the path written.
inline std::string GuardarAmostra(const std::string& area, const std::string& nome, std::string_view conteudo) {
    const std::string caso = CasoDeTeste();
    const std::string arquivo = PastaAmostras(area) + "/" + (caso.empty() ? nome : caso + "-" + nome);
    std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
    out.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    return arquivo;
}

// Copies a file the system wrote; the copy's path (empty when there is no
// such file).
inline std::string GuardarAmostraArquivo(const std::string& area, const std::string& nome,
                                         const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    if (!in) return {};
    const std::string dados((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return GuardarAmostra(area, nome, dados);
}

}  // namespace rtl::teste
