// Siappa against the fake city server: the token (call 000), the issue
// (001) with its execution option, the query (003) loading two notes and
// the cancellation (002); the writer's record and the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::siappa {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// A plain byte search, so an expected fragment must match the serialized text exactly, including
// tag order and no whitespace between neighbouring tags. An empty parte is found in any text.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Fixture joining a component under test to a local HTTP server. The routes look their answer up
// in FRespostas when a request arrives, so a test changes what the next call receives through
// Responder, without registering the route again.
class Siappa : public ::testing::Test {
protected:
    // Providers are registered before Cidade runs, since Cidade asserts that the configured city
    // yields a provider.
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        // Typed with punctuation on purpose: the token request is expected to carry the digits
        // alone, 12345678000195.
        e.CNPJ = "12.345.678/0001-95";
        e.WSUser = "123";
        // The angle brackets make the password a test of escaping, as it travels inside XML.
        e.WSSenha = "s<e>nha";
        e.WSChaveAutoriz = "TOKEN-ATUAL";
        // The closing loop of the first test reads the files kept on disk; with saving off it
        // would have no saved messages to search.
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.UsarCertificado();
        Cidade();
        for (const char* op : {"aws_gera_nfse_token", "aws_consulta_nfse_token", "aws_cancela_nfse_token", "aws_gera_token"}) {
            // The lambda captures this string by value because it runs long after the loop
            // iteration has ended.
            const std::string nome = op;
            s.Rota("POST", "/servlet/" + nome, [this, nome](const TRequisicaoTeste&) {
                // Drops the leading "a" of the route name: aws_gera_token is answered with an
                // element named ws_gera_token.ExecuteResponse.
                const std::string chamada = nome.substr(1) + ".ExecuteResponse";
                return TServidorCidade::Soap11("<" + chamada + " xmlns=\"issqnwebev3v2\">" + Resposta(nome) + "</" +
                                               chamada + ">");
            });
        }
    }
    // Also called by a test after it changes the environment. It must return void, because
    // ASSERT_NE leaves by a bare return; that ends this function alone, not its caller. When the
    // call comes from SetUp, gtest then skips the test body.
    void Cidade() {
        std::string t = "[1500800]\nNome=Ananindeua\nUF=PA\nProvedor=Siappa\n";
        // Both environments get the same four local addresses, so a test may switch between them
        // and still reach the fake server.
        for (const char* amb : {"Pro", "Hom"})
            t += std::string(amb) + "Recepcionar=" + s.Url("/servlet/aws_gera_nfse_token") + "\n" + amb +
                 "ConsultarNFSe=" + s.Url("/servlet/aws_consulta_nfse_token") + "\n" + amb +
                 "CancelarNFSe=" + s.Url("/servlet/aws_cancela_nfse_token") + "\n" + amb +
                 "GerarToken=" + s.Url("/servlet/aws_gera_token") + "\n";
        a.UsarCidade(1500800, t);
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Each call appends another note to the component's list, so the list grows until it is
    // cleared. Servico.CodigoMunicipio is left unset, which the issue test relies on when it
    // expects "N" as the place of retention together with a rate.
    TNFSe& Nota() {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = "7";
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Prestador.Endereco.CodigoMunicipio = "1500800";
        n.Servico.ItemListaServico = "0107";
        // Holds a line break and an ampersand, the two characters whose encoding the issue test
        // checks.
        n.Servico.Discriminacao = "Linha 1\nLinha 2 & fim";
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.Aliquota = 5;
        n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
        n.Tomador.RazaoSocial = "Cliente <A>";
        n.Tomador.Endereco.CodigoMunicipio = "3550308";
        return n;
    }

    // The answers, read by the server's thread: an answer given while a
    // late request of a call that timed out is still being served changes
    // nothing under its reading.
    void Responder(const std::string& Nome, const std::string& Texto) {
        std::lock_guard<std::mutex> t(FTravaRespostas);
        FRespostas[Nome] = Texto;
    }
    // Returns by value, so the copy is complete before the lock is released. A name with no answer
    // set gives an empty string, and the route then sends a response element with nothing inside.
    std::string Resposta(const std::string& Nome) {
        std::lock_guard<std::mutex> t(FTravaRespostas);
        const auto i = FRespostas.find(Nome);
        return i == FRespostas.end() ? std::string() : i->second;
    }
    // Members are destroyed in reverse order: the component's environment, then the server, then
    // the answers and their mutex. The handlers use the last two through this, so both must stay
    // declared before the server.
    std::mutex FTravaRespostas;
    std::map<std::string, std::string> FRespostas;
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// One long scenario whose steps share the component. The response references are bound once and
// read again after each call, so their checks must come before the next call of the same kind.
TEST_F(Siappa, TokenIssueQueryAndCancel) {
    // The token: no status but a token is no error; its value is masked in the files.
    const TNFSeGerarTokenResponse& t = a.Componente.WebService().GerarToken;
    // The date is day first: 06/03/2024 must be read as 6 March, not 3 June.
    Responder("aws_gera_token", "<Ws_000_out_token>NOVO-TOKEN-77</Ws_000_out_token><Ws_000_out_data_expiracao>"
                                  "06/03/2024 10:30</Ws_000_out_data_expiracao>");
    a.Componente.Provider()->ExecutarGerarToken();
    EXPECT_TRUE(t.Sucesso) << t.Erros.Texto();
    EXPECT_EQ(t.Token, "NOVO-TOKEN-77");
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn", t.DataExpiracao), "2024-03-06 10:30");
    // Checks element order as well as values: 123 is the configured WSUser, and the password
    // appears escaped.
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo, "<ws_gera_token.Execute xmlns=\"issqnwebev3v2\"><Ws_000_in_prest_insc_seq>"
                                                   "123</Ws_000_in_prest_insc_seq><Ws_000_in_prest_cnpj>12345678000195"
                                                   "</Ws_000_in_prest_cnpj><Ws_000_in_prest_ws_senha>s&lt;e&gt;nha"
                                                   "</Ws_000_in_prest_ws_senha><Ws_000_in_opc_execucao>T"));
    // A refusal has a code and a message but no token, and the code must reach the error list
    // unchanged.
    Responder("aws_gera_token", "<Ws_000_out_codigo_retorno>E7</Ws_000_out_codigo_retorno><Ws_000_out_msg_retorno>"
                                  "Senha inválida</Ws_000_out_msg_retorno>");
    a.Componente.Provider()->ExecutarGerarToken();
    ASSERT_FALSE(t.Erros.Empty());
    EXPECT_EQ(t.Erros[0].Codigo, "E7");

    // The issue: the record with "T" and the line break as a reference.
    Nota();
    Responder("aws_gera_nfse_token", "<Sdt_ws_001_out_gera_nfse_token><ws_001_out_status_retorno>S"
                                       "</ws_001_out_status_retorno><ws_001_out_nfse_numero>900</ws_001_out_nfse_numero>"
                                       "<ws_001_out_nfse_data_hora>05/03/2024 10:11:12</ws_001_out_nfse_data_hora>"
                                       "<ws_001_out_nfse_cod_validacao>V9</ws_001_out_nfse_cod_validacao>"
                                       "<ws_001_out_nfse_url_emissao>https://s/n</ws_001_out_nfse_url_emissao>"
                                       "</Sdt_ws_001_out_gera_nfse_token>");
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(e.CodigoVerificacao, "V9");
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", e.Data), "2024-03-05 10:11:12");
    // Copied into a string because the vector is a temporary that ends with this statement; a
    // reference into it would dangle.
    const std::string corpo = s.Recebidas().back().Corpo;
    // Well-formedness is checked on the whole request, since the fragment searches below would not
    // notice an unclosed tag elsewhere.
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Siappa", "gera-nfse.xml", corpo)));
    EXPECT_TRUE(Contem(corpo, "<ws_gera_nfse_token.Execute xmlns=\"issqnwebev3v2\"><Sdt_ws_001_in_gera_nfse_token>"));
    EXPECT_TRUE(Contem(corpo, "<ws_001_in_nfse_desc_detalhada>Linha 1&#10;Linha 2 &amp; fim</ws_001_in_nfse_desc_detalhada>"))
        << corpo;
    // The customer's document has 11 digits, giving F; the writer test uses 14 digits and gets J.
    EXPECT_TRUE(Contem(corpo, "<ws_001_in_tom_nat>F</ws_001_in_tom_nat>"));
    EXPECT_TRUE(Contem(corpo, "<ws_001_in_tom_nome_rso>Cliente &lt;A&gt;</ws_001_in_tom_nome_rso>"));
    EXPECT_TRUE(Contem(corpo, "<ws_001_in_nfse_desc_resumida>VIDE DESCRICAO DETALHADA</ws_001_in_nfse_desc_resumida>"));
    EXPECT_TRUE(Contem(corpo, "<ws_001_in_nfse_local_retencao>N</ws_001_in_nfse_local_retencao>"
                              "<ws_001_in_nfse_aliquota_aplicada>5.00</ws_001_in_nfse_aliquota_aplicada>"));
    EXPECT_TRUE(Contem(corpo, "<ws_001_in_opcao_execucao>T</ws_001_in_opcao_execucao>"));
    // No note is added for this second batch, so it works with the one already in the list.
    Responder("aws_gera_nfse_token", "<Sdt_ws_001_out_gera_nfse_token><ws_001_out_status_retorno>N"
                                       "</ws_001_out_status_retorno><ws_001_out_codigo_retorno>12"
                                       "</ws_001_out_codigo_retorno><ws_001_out_msg_retorno>Atividade inválida"
                                       "</ws_001_out_msg_retorno></Sdt_ws_001_out_gera_nfse_token>");
    a.Componente.EmitirLote("2");
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Descricao, "Atividade inválida");

    // The query: its checks, then two records loaded.
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    // The filter is filled in steps, and each run must report what still lacks: X115 with neither
    // date nor number, X123 once both are set but CodServico is not, X117 when CodVerificacao
    // alone remains.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcPorNumero;
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X115"));
    i.DataInicial = rtl::EncodeDate(2024, 3, 1);
    i.NumeroIniNFSe = "900";
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X123"));
    i.CodServico = "0107";
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X117"));
    i.CodVerificacao = "V9";
    // The ampersand in the link is escaped twice. Parsing the XML undoes one level, and the bare
    // ampersand expected in c.Link needs a second decoding.
    auto registro = [](const std::string& n, const std::string& msg) {
        return "<Sdt_ws_003_out_cons_nfse_token><ws_003_out_status_retorno>S</ws_003_out_status_retorno>"
               "<ws_003_out_msg_retorno>" + msg + "</ws_003_out_msg_retorno><ws_003_out_nfse_numero>" + n +
               "</ws_003_out_nfse_numero><ws_003_out_nfse_url_emissao>https://s/v?n=" + n +
               "&amp;amp;t=1</ws_003_out_nfse_url_emissao></Sdt_ws_003_out_cons_nfse_token>";
    };
    // Both records report status S; what sets 901 apart as cancelled is the wording of its
    // message.
    Responder("aws_consulta_nfse_token", registro("900", "ok") + registro("901", "A nfs-e de teste está cancelada"));
    // The issued note is still listed; without this the count of 2 below would not measure what
    // the query loaded.
    a.Componente.NotasFiscais().Clear();
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    // With several records, the response's own number and link are those of the last one, 901,
    // while the list keeps them all.
    EXPECT_EQ(c.NumeroNota, "901");
    EXPECT_EQ(c.Link, "https://s/v?n=901&t=1");
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().SituacaoNfse, snNormal);
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().SituacaoNfse, snCancelado);
    // Year and month come from DataInicial, 1 March 2024, with the month padded to two digits.
    EXPECT_TRUE(Contem(s.Recebidas().back().Corpo, "<ws_003_in_nfse_ano>2024</ws_003_in_nfse_ano><ws_003_in_nfse_mes>03"
                                                   "</ws_003_in_nfse_mes><ws_003_in_nfse_numero>900"));
    // An empty response element must end in an explicit error rather than pass as a query that
    // found nothing.
    Responder("aws_consulta_nfse_token", "");
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "Webservice não retornou informações")) << c.Erros.Texto();

    // The cancellation: no reason sent, today's date when it succeeds.
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    TInfCancelamento ic;
    ic.NumeroNFSe = "900";
    ic.CodServico = "0107";
    ic.CodVerificacao = "V9";
    // Everything but the issue date is filled in, so X122 can be tied to that date.
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X122"));
    ic.DataEmissaoNFSe = rtl::EncodeDate(2024, 3, 5);
    ic.MotCancelamento = "Nunca enviado";
    Responder("aws_cancela_nfse_token", "<Sdt_ws_002_out_canc_nfse_token><ws_002_out_status_retorno>S"
                                          "</ws_002_out_status_retorno><ws_002_out_msg_retorno>Cancelada"
                                          "</ws_002_out_msg_retorno></Sdt_ws_002_out_canc_nfse_token>");
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.RetCancelamento->Resposta, "Cancelada");
    // The answer above carries no date, so this value has to come from the clock.
    EXPECT_EQ(k.RetCancelamento->DataHora, rtl::Date());
    // Recebidas() gives a copy: both ends of the search come from one.
    const std::vector<TRequisicaoTeste> recebidas = s.Recebidas();
    // Searching backwards by path finds the latest cancellation without assuming it was the last
    // request received.
    const auto achada = std::find_if(recebidas.rbegin(), recebidas.rend(), [](const TRequisicaoTeste& r) {
        return r.Caminho.find("aws_cancela") != std::string::npos;
    });
    ASSERT_NE(achada, recebidas.rend());
    const TRequisicaoTeste q = *achada;
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/Siappa", "cancela.xml", q.Corpo)));
    EXPECT_FALSE(Contem(q.Corpo, "Nunca enviado"));
    EXPECT_FALSE(Contem(q.Corpo, "opcao_envio_e_mail"));

    // Neither password nor tokens in the saved files.
    for (const std::string& f : a.Arquivos()) {
        const std::string x = rtl::ReadFileBytes(f);
        // The password is sought in its escaped spelling, the one seen in the token request; the
        // two tokens are the configured one and the one received.
        for (const char* segredo : {"s&lt;e&gt;nha", "TOKEN-ATUAL", "NOVO-TOKEN-77"}) EXPECT_FALSE(Contem(x, segredo)) << f;
    }
}

// Calls the writer and the reader directly, with no request to the server.
TEST_F(Siappa, WriterAndReader) {
    TNFSe& n = Nota();
    // The same city as the provider's, which turns the place of retention to S and drops the
    // applied rate.
    n.Servico.CodigoMunicipio = "1500800";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
    // Takes the place of the fixed phrase that the issue test sees when this field is empty.
    n.OutrasInformacoes = "Resumo";
    std::string x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<ws_001_in_tom_nat>J</ws_001_in_tom_nat>"));
    EXPECT_TRUE(Contem(x, "<ws_001_in_nfse_local_retencao>S</ws_001_in_nfse_local_retencao>"));
    EXPECT_FALSE(Contem(x, "aliquota_aplicada"));
    EXPECT_TRUE(Contem(x, "<ws_001_in_nfse_desc_resumida>Resumo</ws_001_in_nfse_desc_resumida>"));
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    // The city is loaded again under the new environment before writing. The note itself is
    // unchanged, so the option D, where the issue test saw T, follows from the environment.
    Cidade();
    x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<ws_001_in_opcao_execucao>D</ws_001_in_opcao_execucao>"));

    // A different layout from the service answers above: status C must become snCancelado, and the
    // date is again day first.
    const auto nota = a.Ler("<NFS_E_XML><cabecalho><Cab_CNPJ>12345678000195</Cab_CNPJ></cabecalho><Detalhes_NFS_e>"
                            "<Reg_NFS_E><NFS_E_DATA_HORA_CAD>05/03/2024 10:11:12</NFS_E_DATA_HORA_CAD><NFS_E_NRO>900"
                            "</NFS_E_NRO><NFS_E_STATUS>C</NFS_E_STATUS><NFS_E_VLR_BRUTO>100.00</NFS_E_VLR_BRUTO>"
                            "<NFS_E_TOM_PAIS_NOM>BRASIL</NFS_E_TOM_PAIS_NOM></Reg_NFS_E></Detalhes_NFS_e></NFS_E_XML>");
    EXPECT_EQ(nota->tpXML, txmlNFSe);
    EXPECT_EQ(nota->Numero, "900");
    EXPECT_EQ(nota->SituacaoNfse, snCancelado);
    // The document gives a gross value and no net one, so the net is expected to equal the gross,
    // 100.
    EXPECT_DOUBLE_EQ(nota->Servico.Valores.ValorLiquidoNfse.ToDouble(), 100);
    EXPECT_EQ(nota->Tomador.Endereco.xPais, "BRASIL");
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", nota->DataEmissao), "2024-03-05 10:11:12");
}

}  // namespace
}  // namespace quarv::nfse::siappa
