// The writer and reader bases, the provider's shared building blocks, the
// provider parameters and the note list.
#include "fiscal/nfse/REZoNFSeXGravarXml.h"

#include <gtest/gtest.h>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ProvedorTeste.h"

namespace quarv::nfse {
namespace {

using teste::TAmbienteNFSe;

// Fixture in which a test gets its own environment, with city 3550308 bound to the AEG provider,
// and an empty note n to write from or read into.
class NFSeBases : public ::testing::Test {
protected:
    void SetUp() override {
        a.UsarCidade(3550308, "[AEG]\nProRecepcionar=https://x/\n[3550308]\nNome=São Paulo\nUF=SP\nProvedor=AEG\n");
        // Provedor() dereferences this pointer without a check of its own. A fatal failure in
        // SetUp keeps the test body from running, so the body can rely on it.
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // A cast to a reference throws std::bad_cast when the provider has another base, so a wrong
    // setup shows up here and not as a null pointer later.
    TREZoNFSeXProvider& Provedor() { return dynamic_cast<TREZoNFSeXProvider&>(*a.Componente.Provider()); }
    // A field left out comes back as a null element. Turning it into "(nada)" lets omission be
    // compared like written XML.
    std::string Xml(const xml::TXmlElementoPtr& e) { return e ? e->ToXml() : std::string("(nada)"); }

    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    TNFSe n;
};

// Alerts pile up in the writer over the calls, which is why they are searched for a phrase and not
// compared whole.
TEST_F(NFSeBases, FieldConvention) {
    TNFSeWClass w(Provedor(), n);
    w.Configuracao();
    EXPECT_EQ(Xml(w.GerarCPFCNPJ("123.456.789-09")), "<CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>");
    EXPECT_EQ(Xml(w.GerarCPFCNPJ("12345678000195")), "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>");
    // Thirteen digits are too many for a CPF, so they go out as Cnpj, and being one short of
    // fourteen raises the size alert.
    EXPECT_EQ(Xml(w.GerarCPFCNPJ("1234567890123")), "<CpfCnpj><Cnpj>1234567890123</Cnpj></CpfCnpj>");
    EXPECT_NE(w.Alertas().find("Tamanho menor que o mínimo permitido"), std::string::npos) << w.Alertas();

    // The numbers are the minimum size, the maximum size and the occurrence. Occurrence 0 leaves a
    // zero value out, 1 writes it even when zero, and -1 drops the field even with a value.
    EXPECT_EQ(w.AdicionarCampo(fkDe2, "#1", "V", 1, 15, 0, 0.0), nullptr);
    EXPECT_EQ(Xml(w.AdicionarCampo(fkDe2, "#1", "V", 1, 15, 1, 0.0)), "<V>0.00</V>");
    // Integers are padded with zeros up to the minimum size: 7 with a minimum of 4 gives "0007".
    EXPECT_EQ(Xml(w.AdicionarCampo(fkInt, "#1", "N", 4, 4, 1, 7)), "<N>0007</N>");
    EXPECT_EQ(Xml(w.AdicionarCampo(fkStr, "#1", "T", 1, 5, 1, std::string())), "<T/>");
    EXPECT_NE(w.Alertas().find("Nenhum valor informado"), std::string::npos);
    // A text that is too long is written whole. The alert is the sole sign of it, since nothing is
    // cut to fit.
    EXPECT_EQ(Xml(w.AdicionarCampo(fkStr, "#1", "T", 1, 2, 0, std::string("abc"))), "<T>abc</T>");
    EXPECT_NE(w.Alertas().find("Tamanho maior que o máximo permitido [abc]"), std::string::npos);
    EXPECT_EQ(Xml(w.AdicionarCampo(fkStr, "#1", "T", 1, 9, -1, std::string("x"))), "(nada)");
    EXPECT_EQ(Xml(w.AdicionarCampo(fkStr, "#1", "T", 1, 9, 1, std::string("a<&b"))), "<T>a&lt;&amp;b</T>");

    // The flag picks the scale. With false the rate comes out as a percentage (0.05 gives 5), with
    // true as a fraction (5 gives 0.05), and a rate already on that scale stays as it is.
    EXPECT_EQ(TNFSeWClass::NormatizarAliquota(0.05, false), 5);
    EXPECT_EQ(TNFSeWClass::NormatizarAliquota(5, false), 5);
    EXPECT_DOUBLE_EQ(TNFSeWClass::NormatizarAliquota(0.05, true), 0.05);
    EXPECT_DOUBLE_EQ(TNFSeWClass::NormatizarAliquota(5, true), 0.05);
    EXPECT_EQ(w.FormatoAliquota, fkDe4);

    // Mode 1 keeps four digits without the point, mode 3 also drops the leading zero, and modes 2
    // and 4 keep the point and drop that zero.
    const std::pair<int, const char*> modos[] = {{1, "0105"}, {2, "1.05"}, {3, "105"}, {4, "1.05"}};
    for (const auto& [modo, esperado] : modos) EXPECT_EQ(w.FormatarItemServico("1.05", modo), esperado) << modo;
    EXPECT_EQ(w.FormatarItemServico("17.05", 2), "17.05");
    // Writer and reader fill up a short code differently. The writer takes "7" as the item and
    // gives "00.07", the reader takes it as the group and gives "07.01".
    EXPECT_EQ(TNFSeWClass::NormatizarItemListaServico("7"), "00.07");
    EXPECT_EQ(TNFSeRClass::NormatizarItemListaServico("7"), "07.01");
}

// Money is written and read by its decimals: places beyond a double's digits
// stay whole, halves go away from zero, extra places raise the alert.
TEST_F(NFSeBases, MoneyFieldsByTheirDecimals) {
    using rtl::Currency;
    // FromRaw counts ten-thousandths. These eighteen digits are more than a double can hold
    // exactly, so a detour through double on the way to the XML would change the last ones.
    const Currency grande = Currency::FromRaw(123456789012345678);   // 12.345.678.901.234,5678
    TNFSeWClass w(Provedor(), n);
    w.Configuracao();
    // Raw 150 is 0.0150 and rounds to 0.02, raw -50 is -0.0050 and rounds to -0.01. As an integer,
    // raw 129999 (12.9999) is cut to 12, not rounded.
    const struct {
        TTipoCampoNFSe tipo;
        Currency v;
        const char* xml;
    } casos[] = {
        {fkDe4, grande, "<V>12345678901234.5678</V>"},
        {fkDe2, grande, "<V>12345678901234.57</V>"},
        {fkDe2, Currency::FromRaw(150), "<V>0.02</V>"},
        {fkDe2, Currency::FromRaw(-50), "<V>-0.01</V>"},
        {fkDe6, Currency::FromRaw(15), "<V>0.001500</V>"},
        {fkDe2, Currency(), "<V>0.00</V>"},
        {fkStr, Currency::FromRaw(125000), "<V>12.5</V>"},
        {fkInt, Currency::FromRaw(129999), "<V>12</V>"},
    };
    for (const auto& c : casos) EXPECT_EQ(Xml(w.AdicionarCampo(c.tipo, "#1", "V", 1, 20, 1, c.v)), c.xml) << c.xml;
    EXPECT_EQ(w.AdicionarCampo(fkDe2, "#1", "V", 1, 15, 0, Currency()), nullptr);
    // A second writer is needed because the check for an empty alert text holds only while no
    // earlier call has left an alert behind.
    TNFSeWClass alertas(Provedor(), n);
    alertas.Configuracao();
    alertas.AdicionarCampo(fkDe2, "#1", "V", 1, 15, 1, Currency::FromRaw(10000));
    alertas.AdicionarCampo(fkDe4, "#1", "V", 1, 15, 1, Currency::FromRaw(10001));
    EXPECT_EQ(alertas.Alertas(), "") << "places the type holds";
    // Raw 10050 is 1.0050, three significant places in a two-place field. Raw 10000 above passes
    // because its trailing zeros do not count.
    alertas.AdicionarCampo(fkDe2, "#1", "V", 1, 15, 1, Currency::FromRaw(10050));
    EXPECT_NE(alertas.Alertas().find("Numero máximo de casas decimais permitidas 2"), std::string::npos);
    // The alert quotes the amount as it was given, with its four decimals, and not the rounded
    // text of the field.
    w.AdicionarCampo(fkDe2, "#1", "V", 1, 4, 1, grande);
    EXPECT_NE(w.Alertas().find("Tamanho maior que o máximo permitido [12345678901234.5678]"), std::string::npos)
        << w.Alertas();
    EXPECT_EQ(NumeroCurto(grande, ","), "12345678901234,5678");
    // Currency(100) is one hundred whole units, unlike FromRaw(100), which would be 0.01.
    EXPECT_EQ(NumeroCurto(Currency(100)), "100");

    // Blanks around the text are dropped, a comma serves as the decimal mark, and an empty text is
    // zero.
    const std::pair<const char*, Currency> lidos[] = {
        {"12345678901234.5678", grande}, {" 10,05 ", Currency::FromRaw(100500)}, {"", Currency()},
    };
    for (const auto& [texto, valor] : lidos) EXPECT_EQ(TNFSeRClass::TextoParaMoeda(texto, "v"), valor) << texto;
    // A sign or a text that is no amount is refused, never read as 0.
    for (const char* ruim : {"-0.015", "abc", "1.234,56", "1e2"})
        EXPECT_THROW(TNFSeRClass::TextoParaMoeda(ruim, "v"), ENFSeLeitura) << ruim;
}

// Every form XML Schema's decimal takes for a value (its sign, its zeros
// before and after, a point with nothing on one side, the blanks its
// whitespace collapse drops, and the comma some cities write) reads as that
// value; money beyond four decimals rounds, halves away from zero. The
// reference is the value the form was made from, not another reading.
TEST_F(NFSeBases, EveryDecimalFormOfTheAnswersReadsAsItsValue) {
    // The fifth decimal alone decides the rounding: "00005" gives 1, "00004" gives 0, and "123449"
    // stays at 71234 because its fifth digit is 4, whatever follows.
    const struct {
        int64_t Inteira;
        const char* Fracao;
        int64_t Bruto;   // in ten-thousandths
    } valores[] = {
        {0, "", 0}, {0, "5", 5000}, {5, "", 50000}, {1234, "56", 12345600}, {0, "00004", 0}, {0, "00005", 1},
        {7, "123449", 71234}, {7, "12345", 71235}, {12345678901234, "5678", 123456789012345678},
    };
    // Builds the spellings of one value. For 0 and "5" the base forms are "0.5", "0.5000",
    // "0000.5", "0,5" and ".5", and the loop then adds signed and blank-padded copies.
    auto formas = [](int64_t inteira, const std::string& fracao) {
        const std::string i = std::to_string(inteira);
        std::vector<std::string> f = {i + (fracao.empty() ? "" : "." + fracao), i + "." + fracao + "000",
                                      "000" + i + "." + fracao, i + "," + fracao};
        if (fracao.empty()) f.push_back(i + ".");
        // With no fraction the form would be a lone ".", which is refused as having no digit, so a
        // "0" is added.
        if (inteira == 0) f.push_back("." + fracao + (fracao.empty() ? "0" : ""));
        // The loop appends to the list it walks. Fixing the count first keeps it to the base
        // forms, otherwise it would run over its own additions without end.
        const size_t sem = f.size();
        for (size_t k = 0; k < sem; ++k) {
            f.push_back("+" + f[k]);
            f.push_back(" \t\n" + f[k] + " \r\n");
            // A minus sign is accepted on an exact zero alone. "0.00004" rounds to raw 0 but is
            // not zero as written, so it gets no negative form.
            if (inteira == 0 && fracao.find_first_not_of('0') == std::string::npos) f.push_back("-" + f[k]);
        }
        return f;
    };
    for (const auto& v : valores) {
        const double real = static_cast<double>(v.Inteira) +
                            (*v.Fracao ? std::stod(std::string("0.") + v.Fracao) : 0.0);
        for (const std::string& forma : formas(v.Inteira, v.Fracao)) {
            SCOPED_TRACE("'" + forma + "'");
            // The catch sits inside the loop, so one form that is refused is reported with its
            // trace and the remaining forms still run.
            try {
                EXPECT_EQ(TNFSeRClass::TextoParaMoeda(forma, "v").Raw(), v.Bruto);
                // The tolerance is absolute near zero and grows with the value, because a double
                // has a fixed number of significant digits.
                EXPECT_NEAR(TNFSeRClass::TextoParaDecimal(forma, "v"), real, 1e-9 * (1 + real));
                const xml::TXmlDocument d =
                    xml::TXmlDocument::Parse("<Valores><ValorServicos>" + forma + "</ValorServicos></Valores>");
                EXPECT_EQ(TNFSeRClass::Moeda(d.Root(), "ValorServicos").Raw(), v.Bruto);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    // What the type refuses (an amount below zero, no digit, an exponent, a
    // thousands mark, a second mark, a blank inside) stays refused, named.
    for (const char* ruim : {"+", "-", ".", "+.", "-5.00", "-.01", "5.5.5", "1 000", "1e2", "0x10", "--5", "+-5", "5-",
                             "1.234,56"}) {
        SCOPED_TRACE(ruim);
        for (const bool moeda : {true, false}) {
            std::string erro;
            try {
                // The casts to void give both branches one type. If nothing is thrown, erro stays
                // empty and the comparison below fails.
                moeda ? (void)TNFSeRClass::TextoParaMoeda(ruim, "ValorServicos")
                      : (void)TNFSeRClass::TextoParaDecimal(ruim, "ValorServicos");
            } catch (const ENFSeLeitura& e) {
                erro = e.what();
            }
            EXPECT_EQ(erro, std::string("Valor inválido em ValorServicos: '") + ruim + "'");
        }
    }
    // An amount beyond what money holds is refused, not wrapped.
    EXPECT_THROW(TNFSeRClass::TextoParaMoeda("99999999999999999", "v"), ENFSeLeitura);
}

TEST_F(NFSeBases, ItemsConsolidatedAndReadBack) {
    // Unit value is half the total and quantity is 2, so quantity times unit gives the total back:
    // 5 times 2 is 10, and 10 times 2 is 20.
    for (int valor : {10, 20}) {
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = valor == 10 ? "primeiro" : "segundo";
        i.ValorTotal = valor;
        i.Quantidade = 2;
        i.ValorUnitario = rtl::Currency(valor) / 2;
        i.ItemListaServico = "01.07";
    }
    TNFSeWClass w(Provedor(), n);
    w.Configuracao();
    w.FormatoDiscriminacao = fdConsolidado;
    w.ConsolidarItensServico();
    // Every description is preceded by ";", the first one too, and the totals 10 and 20 add up to
    // 30 in the note.
    EXPECT_EQ(n.Servico.Discriminacao, ";primeiro;segundo");
    EXPECT_EQ(n.Servico.Valores.ValorServicos, 30);

    // The JSON list reads back with each total from quantity and unit value.
    w.FormatoDiscriminacao = fdJson;
    w.ConsolidarItensServico();
    const std::string json = n.Servico.Discriminacao;
    // The text now opens with "[", so the second consolidation replaced the earlier description
    // and did not append to it.
    EXPECT_EQ(json.front(), '[');
    TNFSe lida;
    TNFSeRClass r(Provedor(), lida);
    r.LerItensDiscriminacao(json);
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(lida.Servico.ItemServico[1].ValorTotal, 20);
    // The flag lives in the provider's configuration, not in the reader, so the next reader's call
    // below changes this same flag.
    EXPECT_TRUE(Provedor().ConfigGeral().ItensNaDiscriminacao);

    // Brackets without braces add nothing.
    TNFSe outra;
    TNFSeRClass r2(Provedor(), outra);
    r2.LerItensDiscriminacao("[Descricao=x][Quantidade=2]");
    EXPECT_TRUE(outra.Servico.ItemServico.Empty());
    EXPECT_FALSE(Provedor().ConfigGeral().ItensNaDiscriminacao);
    // Without a JSON key in the text the bracket form is read. No total is given, so it comes from
    // 2 times 10.
    r2.LerItensDiscriminacao("{[[Descricao=x][Quantidade=2][ValorUnitario=10]]}");
    ASSERT_EQ(outra.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(outra.Servico.ItemServico[0].ValorTotal, 20);

    // A link in capitals is kept as written.
    outra.OutrasInformacoes = "Consulte em HTTPS://Prefeitura.Exemplo/Nota?X=1 hoje";
    r2.ObterLink();
    EXPECT_EQ(outra.Link, "HTTPS://Prefeitura.Exemplo/Nota?X=1");
}

TEST_F(NFSeBases, ServiceTable) {
    const std::string arquivo = a.Pasta + "/TabServicos.ini";
    xml::teste::GravarArquivo(arquivo, "[0107]\r\nDescricao=Suporte técnico\r\n");
    Provedor().ConfigGeral().IniTabServicos = arquivo;
    TNFSeRClass r(Provedor(), n);
    // The code is reduced to its digits before the lookup, so "01.07" finds section [0107].
    EXPECT_EQ(r.ObterDescricaoServico("01.07"), "Suporte técnico");
    EXPECT_EQ(r.ObterDescricaoServico("01.08"), "");
    // Without the file, the built-in list of the ISS law answers: the law's
    // notes left out, a vetoed item absent.
    Provedor().ConfigGeral().IniTabServicos = a.Pasta + "/nao-existe.ini";
    // A new reader holds no table yet, so it has to load one under the changed path.
    TNFSeRClass lei(Provedor(), n);
    EXPECT_EQ(lei.ObterDescricaoServico("01.07"), "Suporte técnico em informática, inclusive instalação, configuração "
                                                  "e manutenção de programas de computação e bancos de dados.");
    EXPECT_EQ(lei.ObterDescricaoServico("0103"), "Processamento, armazenamento ou hospedagem de dados, textos, imagens, "
                                                 "vídeos, páginas eletrônicas, aplicativos e sistemas de informação, "
                                                 "entre outros formatos, e congêneres.");
    EXPECT_EQ(lei.ObterDescricaoServico("03.01"), "");
}

TEST_F(NFSeBases, BuildingBlocks) {
    TREZoNFSeXProvider& p = Provedor();
    EXPECT_EQ(TREZoNFSeXProvider::GetCpfCnpj("12.345.678/0001-95", "nfse:"),
              "<nfse:Cnpj>12345678000195</nfse:Cnpj>");
    EXPECT_EQ(TREZoNFSeXProvider::GetCpfCnpj("123.456.789-09"), "<Cpf>12345678909</Cpf>");
    EXPECT_EQ(TREZoNFSeXProvider::GetCpfCnpj("sem"), "");
    // Thirteen digits become Cpf here, while the writer's GerarCPFCNPJ makes them Cnpj. A text
    // without digits gives no tag at all.
    EXPECT_EQ(TREZoNFSeXProvider::GetCpfCnpj("1234567890123"), "<Cpf>1234567890123</Cpf>");
    EXPECT_EQ(TREZoNFSeXProvider::GetInscMunic(" "), "<InscricaoMunicipal> </InscricaoMunicipal>");
    // The attribute carries its own leading blank, so it can be joined straight onto a tag name.
    EXPECT_EQ(p.AtributoIdLote("15"), " Id=\"Lote_15\"");
    p.ConfigMsgDados().PrefixoTS = "nfse";
    // The opening Rps tag loses its namespace and Id and both Rps tags gain the prefix, while the
    // inner element stays untouched.
    EXPECT_EQ(p.PrepararRpsLote("<Rps xmlns=\"urn:x\" Id=\"1\"><a/></Rps>"), "<nfse:Rps><a/></Rps>");

    // "***": not offered, the validator is not called.
    p.ConfigSchemas().Validar = true;
    p.ConfigSchemas().Teste = "***";
    TNFSeEmiteResponse r;
    p.ValidarSchema(r, svTesteEnvio);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, "X001");
    // A missing schema file stops with "X800".
    p.ConfigSchemas().Teste = "nao-existe.xsd";
    // A response of its own, so that the count of one is not raised by the "X001" already held in
    // r.
    TNFSeEmiteResponse s;
    p.ValidarSchema(s, svTesteEnvio);
    ASSERT_EQ(s.Erros.Count(), 1);
    EXPECT_EQ(s.Erros[0].Codigo, "X800");
}

TEST(NFSeParametros, ParamsText) {
    TREZoNFSeXConfigParams p;
    // The bar separates entries and the colon splits name from value. "Dividir100:" is present
    // with an empty value, while an entry without a colon is listed but not found as a parameter.
    p.CarregarParams("Dividir100:|AliasCidade:Santarem|SemDoisPontos");
    EXPECT_TRUE(p.TemParametro("Dividir100"));
    EXPECT_TRUE(p.TemParametro("dividir100"));
    EXPECT_EQ(p.ValorParametro("AliasCidade"), "Santarem");
    EXPECT_FALSE(p.TemParametro("SemDoisPontos"));
    // Loading the same text again leaves three entries, so repeated loads merge and do not
    // duplicate.
    p.CarregarParams("Dividir100:|AliasCidade:Santarem|SemDoisPontos");
    EXPECT_EQ(p.Lista().Count(), 3);
    p.CarregarParams("AliasCidade:Outra|Assinar:AssRpsGerarNFSe");
    EXPECT_EQ(p.ValorParametro("AliasCidade"), "Santarem");   // the first value wins
    // Part of the value is enough: "AssRps" is found within "AssRpsGerarNFSe".
    EXPECT_TRUE(p.ParamTemValor("Assinar", "AssRps"));
}

TEST(NFSeProvedores, TableAndRegistry) {
    EXPECT_EQ(TREZoNFSeXProviderManager::NomeClasse(proPadraoNacional, ve100), "TREZoNFSeProviderPadraoNacional");
    EXPECT_EQ(TREZoNFSeXProviderManager::NomeClasse(proBetha, ve202), "TREZoNFSeProviderBetha202");
    EXPECT_EQ(TREZoNFSeXProviderManager::NomeClasse(proBetha, ve203), "");
    // Having a name in the table and having a registered class are separate things: this pair has
    // the first without the second.
    EXPECT_FALSE(TREZoNFSeXProviderManager::ClasseRegistrada("TREZoNFSeProviderBetha202"));
    // A pair whose class nobody registered gives no provider.
    TAmbienteNFSe a("sem-classe");
    a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=Betha\nVersao=2.02\n");
    EXPECT_EQ(a.Componente.Provider(), nullptr);
}

TEST_F(NFSeBases, NoteList) {
    TNotasFiscais& l = a.Componente.NotasFiscais();
    // The numbers are out of order and one is not numeric, so the searches below cannot lean on
    // the order of insertion.
    for (const char* numero : {"30", "10", "abc", "20"}) {
        TNotaFiscal& nota = l.New();
        nota.NFSe().IdentificacaoRps.Numero = numero;
        nota.NFSe().Numero = std::string("9") + numero;
    }
    // Numbers are compared by value, so "0010" finds "10". A text that is no number counts as 0,
    // which is how "0" finds "abc" below.
    ASSERT_NE(l.FindByRps("0010"), nullptr);
    EXPECT_EQ(l.FindByRps("0010")->NFSe().IdentificacaoRps.Numero, "10");
    EXPECT_EQ(l.FindByRps("0")->NFSe().IdentificacaoRps.Numero, "abc");
    EXPECT_EQ(l.FindByNFSe("920")->NFSe().IdentificacaoRps.Numero, "20");
    // This note is added after searches have already run, and it must still be found, so a search
    // may not answer from a stale index.
    l.New().NFSe().IdentificacaoRps.Numero = "5";
    EXPECT_NE(l.FindByRps("5"), nullptr);
    EXPECT_EQ(l.FindByRps("99"), nullptr);

    TNotaFiscal& nota = l[0];
    nota.DefinirXmlNfse("<a/>");
    // The XML declaration is put in front when it is absent. One that is already there is kept as
    // written, down to the case of its encoding.
    EXPECT_EQ(nota.GetXmlNfse(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
    nota.DefinirXmlNfse("<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>");
    EXPECT_EQ(nota.GetXmlNfse(), "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>");
}

}  // namespace
}  // namespace quarv::nfse
