#include "fiscal/cte/REZoCTeDACTEClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeClasses.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"

using namespace quarv;

namespace {

// The base's print operations raise exactly their own names, both forms of
// the PDF ones included; the options start as the printout's table says.
TEST(DACTEBase, EachOperationRaisesItsNameAndTheOptionsStartAsGiven) {
    TREZoCTeDACTEClass d;
    rtl::TMemoryStream fluxo;
    const std::pair<const char*, std::function<void()>> operacoes[] = {
        {"ImprimirDACTE", [&] { d.ImprimirDACTE(); }},
        {"ImprimirDACTEPDF", [&] { d.ImprimirDACTEPDF(); }},
        {"ImprimirDACTEPDF", [&] { d.ImprimirDACTEPDF(fluxo); }},
        {"ImprimirEVENTO", [&] { d.ImprimirEVENTO(); }},
        {"ImprimirEVENTOPDF", [&] { d.ImprimirEVENTOPDF(); }},
        {"ImprimirEVENTOPDF", [&] { d.ImprimirEVENTOPDF(fluxo); }},
        {"ImprimirINUTILIZACAO", [&] { d.ImprimirINUTILIZACAO(); }},
        {"ImprimirINUTILIZACAOPDF", [&] { d.ImprimirINUTILIZACAOPDF(); }},
    };
    for (const auto& [nome, operacao] : operacoes) {
        try {
            operacao();
            ADD_FAILURE() << nome << " did not raise";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), nome);
        }
    }
    EXPECT_FALSE(d.ImprimirHoraSaida);
    EXPECT_EQ(d.ImprimirHoraSaida_Hora, "");
    EXPECT_EQ(d.TipoDACTE, tiSemGeracao);
    EXPECT_EQ(d.TamanhoPapel, tpA4);
    EXPECT_FALSE(d.EPECEnviado);
    EXPECT_EQ(d.PosCanhoto, prCabecalho);
    EXPECT_EQ(d.PosCanhotoLayout, prlPadrao);
}

// The PDF folder: unchanged without a component or without documents; else
// the component's storage folder of the first document, with the model's
// literal when the settings add it (none for a GTV-e); the line break the
// component's services say, "|" without one.
TEST(DACTEBase, PDFFolderAndLineBreakFollowTheComponent) {
    TREZoCTeDACTEClass d;
    const std::string base = rtl::CreateTempDir({}, "quarv-dacte-base");
    EXPECT_EQ(d.AplicarSeparadorPathPDF(base), base);
    EXPECT_EQ(d.CaractereQuebraDeLinha(), "|");
    TREZoCTe componente;
    d.SetREZoCTE(&componente);
    EXPECT_EQ(componente.DACTE(), &d);
    EXPECT_EQ(d.AplicarSeparadorPathPDF(base), base) << "no document";
    componente.Configuracoes().WebServices().QuebradeLinha = ";";
    EXPECT_EQ(d.CaractereQuebraDeLinha(), ";");

    componente.Configuracoes().Arquivos().AdicionarLiteral = true;
    componente.Configuracoes().Arquivos().EmissaoPathCTe = true;
    cte::TCTe& c = componente.Conhecimentos().Add().CTe();
    c.ide.dhEmi = rtl::EncodeDateTime(2027, 1, 10, 9, 0, 0, 0);
    c.emit.CNPJ = "11222333000181";
    const struct {
        int modelo;
        std::string literal;
    } casos[] = {{57, "CTe"}, {67, "CTeOS"}, {64, ""}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modelo);
        c.ide.mod = caso.modelo;
        const std::string pasta = d.AplicarSeparadorPathPDF(base);
        EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter(pasta),
                  caso.literal.empty() ? base : base + "/" + caso.literal);
    }
    rtl::DeleteTree(base);
}

}  // namespace
