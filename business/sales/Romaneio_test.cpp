// The delivery list of a lot against golden text files: values shown and
// not, the loading list grouped by section and by location over a lot whose
// 32 products need a second page. The header's date, time and company are
// blanked before comparing (they are the run's).
#include "business/sales/UnitSERomaneio.h"

#include <gtest/gtest.h>

#include "business/sales/VendasTeste.h"
#include "framework/PaginaTexto.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;

namespace {

class RomaneioGolden : public teste::VendasTeste {
protected:
    void SetUp() override {
        VendasTeste::SetUp();
        teste::Executar(*bd, {
            "delete from LOTE_VENDA where LOTE = 77", "delete from LOTES where NUMERO = 77",
            "update or insert into SECOES (CODIGO, DESCRICAO) values (71, 'ALVENARIA') matching (CODIGO)",
            "update or insert into SECOES (CODIGO, DESCRICAO) values (72, 'HIDRAULICA') matching (CODIGO)",
            "execute block as declare i integer = 1; begin while (i <= 32) do begin "
            "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
            "PVISTA, LOCACAO, EMBALAGEM) values ('RM-' || lpad(:i, 2, '0'), 'ITEM DE OBRA ' || lpad(:i, 2, '0'), "
            "iif(mod(:i, 2) = 0, 71, 72), 'UN', 1, 900, 10, 'RUA ' || mod(:i, 3), 'CX 10') matching (CODIGO); "
            "i = i + 1; end end",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values (1, 9771, 'V', current_date, "
            "201, 101, 0)",
            "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL) values (1, 9772, 'V', current_date, "
            "202, 101, 0)",
            // Each product once in the first order, the even ones again in
            // the second at another price: one line each, at the average.
            "execute block as declare i integer = 1; begin while (i <= 32) do begin "
            "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
            "(9771, :i, 'RM-' || lpad(:i, 2, '0'), :i, 'UN', 1, 10, 10 * :i); "
            "if (mod(:i, 2) = 0) then insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, "
            "VALORUNIT, VALORTOTAL) values (9772, :i, 'RM-' || lpad(:i, 2, '0'), 1, 'UN', 1, 20, 20); "
            "i = i + 1; end end",
            "insert into LOTES (NUMERO, DATASAIDA) values (77, current_date)",
            "insert into LOTE_VENDA (LOTE, VENDA) values (77, 9771)", "insert into LOTE_VENDA (LOTE, VENDA) values (77, 9772)"});
    }
    void TearDown() override {
        teste::Executar(*bd, {"delete from LOTE_VENDA where LOTE = 77", "delete from LOTES where NUMERO = 77",
                              "delete from ITVENDA where NUMERO in (9771, 9772)",
                              "delete from VENDAS where NUMERO in (9771, 9772)"});
        VendasTeste::TearDown();
    }
    // The page's text with the first two lines of each header reduced to
    // their fixed parts.
    static std::string SemDataHora(const std::string& texto) {
        std::string r;
        int linha = 0;
        for (const std::string& l : rtl::SplitString(texto, "\n")) {
            if (l.find('\f') != std::string::npos || r.empty()) linha = 0;
            ++linha;
            if (l.rfind("DATA: ", 0) == 0 || l.rfind("\fDATA: ", 0) == 0)
                r += "DATA/PÁGINA " + l.substr(l.find("PÁGINA:")) + "\n";
            else if (l.rfind("HORA: ", 0) == 0)
                r += "HORA " + rtl::Trim(l.substr(18)) + "\n";
            else
                r += l + "\n";
        }
        return r;
    }
};

TEST_F(RomaneioGolden, ValoresGruposEQuebraDePagina) {
    struct Caso {
        bool carregamento, secao, locacao, valores;
        const char* arquivo;
        int paginas;
    } const casos[] = {
        {false, false, false, true, "romaneio-valores.txt", 1},
        {false, false, false, false, "romaneio-sem-valores.txt", 1},
        {true, true, false, true, "romaneio-carregamento-secao.txt", 2},
        {true, false, true, false, "romaneio-carregamento-locacao.txt", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        TPaginaTexto pagina(66, 136, 17, 6);
        MontarRomaneio(pagina, 77, c.carregamento, c.secao, c.locacao, c.valores, bd);
        EXPECT_EQ(pagina.Paginas(), c.paginas);
        const std::string texto = SemDataHora(pagina.Texto());
        rtl::teste::GuardarAmostra("lotes", c.arquivo, texto);
        const std::string golden = std::string(QUARV_SOURCE_DIR) + "/business/sales/testdata/" + c.arquivo;
        ASSERT_TRUE(rtl::FileExists(golden)) << golden;
        EXPECT_EQ(texto, rtl::ReadFileBytes(golden));
    }
}

}  // namespace
