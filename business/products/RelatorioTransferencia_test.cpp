// The product-transfer report run from its filter values: its parameters in
// the report's order, passed as values, to one print job.
#include "business/products/RelatorioTransferencia.h"

#include <gtest/gtest.h>

#include "framework/SelecaoTeste.h"
#include "platform/rtl/DateTime.h"

using namespace quarv;

namespace teste_transferencia {

// Adds nothing to the base; it only gives the suite its own name. The spooler, the folder and
// Importar come from the base fixture.
class RelatorioTransferencia : public teste::TTesteSelecao {};

TEST_F(RelatorioTransferencia, SemJanela) {
    TFiltroTransferencia f;
    f.Tipo = "S";
    f.DataInicial = rtl::EncodeDate(2026, 3, 1);
    f.DataFinal = rtl::EncodeDate(2026, 3, 31);
    f.ListaProdutos = "'10','20'";
    f.Fornecedor = 7;
    f.MostrarDetalhesSeriacao = true;
    f.NumeroSerie = "[Page]";   // a value, never evaluated
    f.Destinatario = 12;
    f.AgruparMarca = true;
    std::vector<std::string> nomes;
    // The names are compared as an ordered list, so a parameter that is added, dropped or moved
    // fails here.
    for (const auto& p : ParametrosTransferencia(f)) nomes.push_back(p.Nome);
    EXPECT_EQ(nomes, (std::vector<std::string>{"TIPO", "DATA_INICIAL", "DATA_FINAL", "LISTA_PRODUTOS", "SECAO",
                                               "FORNECEDOR", "MARCA", "MOSTRAR_DETALHES_SERIACAO", "NUMERO_SERIE",
                                               "CHASSI", "DESTINATARIO", "AGRUPAR_FORNECEDOR",
                                               "SIMPLIFICADO_FORNECEDOR", "AGRUPAR_MARCA", "SIMPLIFICADO_MARCA"}));
    // A one-line template under the name the code runs. It prints eleven of the parameters between
    // bars, so a single search checks their values and their order.
    Importar("Transferencia2", "Transferências",
             "<report><page size=\"A4\"/><title height=\"10\"><text left=\"0\" top=\"0\" width=\"190\" "
             "height=\"6\">[TIPO]|[DateToStr(DATA_INICIAL)]|[DateToStr(DATA_FINAL)]|[LISTA_PRODUTOS]|[SECAO]|"
             "[FORNECEDOR]|[MOSTRAR_DETALHES_SERIACAO]|[NUMERO_SERIE]|[DESTINATARIO]|[AGRUPAR_MARCA]|"
             "[SIMPLIFICADO_MARCA]</text></title></report>");
    ExecutarRelatorioTransferencia(f, false);
    // Must hold before the PDF is read: one run gives one print job, not a preview.
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    // SECAO and SIMPLIFICADO_MARCA were left unset and print 0, while the set flags print 1.
    // "[Page]" comes out as typed, although brackets in the template itself mark an expression.
    EXPECT_NE(teste::TextoDoPdf(DMRelatorio().GerarPdf(), pasta)
                  .find("S|01/03/2026|31/03/2026|'10','20'|0|7|1|[Page]|12|1|0"),
              std::string::npos);
}

}  // namespace teste_transferencia
