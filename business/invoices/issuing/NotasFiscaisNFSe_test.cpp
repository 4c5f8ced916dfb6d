// A service note of the notes database issued as an NFS-e of the national
// standard against a fake national service on 127.0.0.1: the print road
// builds, signs and sends the DPS and records the authorised NFS-e, the vault
// gets it, the DANFSe is printed and mailed; the query follows a cancellation
// the service reports; the cancellation event; refusals leave the note as it
// was. Then the rules of the build and of the answer text, and the provider
// override of a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "business/invoices/issuing/CarregamentoNFSe.h"
#include "business/invoices/issuing/EmissaoNFSeTeste.h"
#include "fiscal/nfse/REZoNFSeXWebservicesResponse.h"
#include "fiscal/dfe/testing/CertificadoExpirado.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/xml/Signature.h"

using namespace quarv;
using quarv::teste::Configurar;
using quarv::teste::Executa;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

using namespace quarv::teste;

class EmissaoNFSe : public teste::TEmissaoNFSeTeste {};

// The national service's numbers reach 13 digits and more: the note keeps
// the number whole.
TEST_F(EmissaoNFSe, ALongNationalNumberIsRecordedWhole) {
    numeroNFSe = "123456789012345";
    EXPECT_EQ(emitida(), "3E");
    EXPECT_EQ(nota(id, "NUMERO"), "123456789012345");
}

// The national service computes the NFS-e's values from the DPS: a note of
// 150,00 at 2 % comes back with its base, ISSQN and net value those of
// 150,00, not another note's figures.
TEST_F(EmissaoNFSe, TheServicesValuesAreThoseOfTheNoteSent) {
    const std::string i = std::to_string(id);
    Executar(bd, {"update SERVICOS_NOTAFISCAL set VALOR_UNITARIO = 150, VALOR_TOTAL = 150, BASE_CALCULO = 150, "
                  "VALOR_ISS = 3 where ID_NOTAFISCAL = " + i,
                  "update NOTASFISCAIS set VALOR_TOTAL_SERVICOS = 150 where ID_NOTAFISCAL = " + i});
    ASSERT_EQ(emitida(), "3E");
    EXPECT_NE(dpsRecebida.find("<vServ>150.00</vServ>"), std::string::npos) << dpsRecebida;
    const std::string xml = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
    for (const char* parte : {"<vBC>150.00</vBC>", "<vISSQN>3.00</vISSQN>", "<vLiq>150.00</vLiq>"})
        EXPECT_NE(xml.find(parte), std::string::npos) << parte << "\n" << xml.substr(xml.find("<valores>"), 200);
}

// "Imprimir" of a service note: the DPS signed, valid and sent; the NFS-e
// recorded and in the vault; the DANFSe printed and mailed.
TEST_F(EmissaoNFSe, AServiceNoteBecomesAnAuthorisedPrintedAndMailedNFSe) {
    ligarCofre();
    EXPECT_EQ(emitida(), "3E");
    ASSERT_FALSE(dpsRecebida.empty()) << Valor(bd, "select NFE_RECIBO from NOTASFISCAIS where ID_NOTAFISCAL = " +
                                                       std::to_string(id));
    EXPECT_EQ(nota(id, "NUMERO"), "77");
    EXPECT_EQ(nota(id, "SERIE"), " ");
    EXPECT_EQ(nota(id, "RPS_NUMERO"), "51");
    EXPECT_EQ(nota(id, "RPS_SERIE"), "1");
    EXPECT_EQ(nota(id, "NFE_CHAVE"), Chave);
    EXPECT_EQ(nota(id, "SITUACAO"), "0");
    const std::string xml = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
    EXPECT_NE(xml.find("<nNFSe>77</nNFSe>"), std::string::npos) << xml.substr(0, 300);
    // What the DPS carries of the note.
    for (const char* parte : {"<cTribNac>010701</cTribNac>", "<xDescServ>SUPORTE TECNICO;Contrato 7</xDescServ>",
                              "<nDPS>51</nDPS>", "<CNPJ>11222333000181</CNPJ>", "<CNPJ>11444777000161</CNPJ>",
                              "<vServ>100.00</vServ>"})
        EXPECT_NE(dpsRecebida.find(parte), std::string::npos) << parte << "\n" << dpsRecebida;
    const std::string dps = rtl::teste::GuardarAmostra("nfse", "dps-nota-servico.xml", dpsRecebida);
    rtl::teste::GuardarAmostra("nfse", "nfse-nota-servico.xml", xml);
    const std::string schema = pastas.raiz + "/Schemas/PadraoNacional/1.00/DPS_v1.00.xsd";
    EXPECT_EQ(Executa("xmllint --noout --schema '" + schema + "' '" + dps + "'"), 0);
    EXPECT_EQ(Executa("xmlsec1 --verify --id-attr:Id infDPS --trusted-pem '" + pastas.raiz + "/ca-cidade.pem' '" + dps +
                      "'"),
              0);
    // The vault got the NFS-e; the DANFSe was printed once.
    ASSERT_EQ(cofre->Recebidos().size(), 1u);
    EXPECT_NE(cofre->Recebidos()[0].Corpo.find("77"), std::string::npos);
    EXPECT_EQ(spooler.jobs.size(), 1u);
    // Printing again sends nothing.
    dm->EmitirImprimirNFSe(false);
    EXPECT_EQ(cidade.Recebidas().size(), 1u);
    EXPECT_EQ(spooler.jobs.size(), 2u);

    // Mailed with its XML and DANFSe.
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectInput("Senha do SMTP", std::string("segredo"));
    dm->EnviarEmailNFSe("compras@cliente.com.br");
    const auto recebidos = smtp.Recebidos();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_NE(recebidos[0].Dados.find("-nfse.xml"), std::string::npos);
    EXPECT_NE(recebidos[0].Dados.find("-nfse.pdf"), std::string::npos);
    rtl::teste::GuardarAmostra("nfse", "email-nota-servico.eml", recebidos[0].Dados);
}

// The query shows the number and code and follows a cancellation the
// service reports; "Cancelar NF-e" sends the event with the code and
// justification typed and records the cancellation.
TEST_F(EmissaoNFSe, TheQueryFollowsTheServiceAndTheCancellationIsRecorded) {
    ASSERT_EQ(emitida(), "3E");
    dialogs->ExpectMessage("Número da NFSe: 77\r\nCódigo de verificação: " + Chave, ui::mrOk, ui::mtInformation);
    dm->ConsultarNFSe();
    EXPECT_EQ(nota(id, "SITUACAO"), "0");
    cancelada = true;
    dialogs->ExpectMessage("NFS-E CANCELADA", ui::mrOk, ui::mtInformation);
    dm->ConsultarNFSe();
    EXPECT_EQ(nota(id, "SITUACAO"), "1");
    cancelada = false;
    dialogs->ExpectMessage("Código de verificação: " + Chave, ui::mrOk, ui::mtInformation);
    dm->ConsultarNFSe();
    EXPECT_EQ(nota(id, "SITUACAO"), "0");
    std::string pedido;
    rotaEvento(&pedido);
    // Cancelling a box or answering No sends nothing.
    dialogs->ExpectInput("Informe o código de cancelamento:", std::nullopt);
    dm->CancelarNotaEletronica();
    dialogs->ExpectInput("Informe o código de cancelamento:", std::string("1"))
        .ExpectInput("Justificativa para o cancelamento:", std::string("Erro na emissão"))
        .ExpectMessage("Código de cancelamento: 1\r\nJustificativa: Erro na emissão", ui::mrNo);
    dm->CancelarNotaEletronica();
    EXPECT_TRUE(pedido.empty());
    // A code that is none of the event's reasons is refused, named.
    for (const char* errado : {"x", "3", ""}) {
        dialogs->ExpectInput("Informe o código de cancelamento:", std::string(errado));
        EXPECT_EQ(teste::Erro([&] { dm->CancelarNotaEletronica(); }),
                  std::string("Código de cancelamento \"") + errado +
                      "\" inválido: informe 1 (Erro na emissão), 2 (Serviço não prestado) ou 9 (Outros)");
    }
    EXPECT_TRUE(pedido.empty());
    EXPECT_EQ(nota(id, "SITUACAO"), "0");
    dialogs->ExpectInput("Informe o código de cancelamento:", std::string("1"))
        .ExpectInput("Justificativa para o cancelamento:", std::string("Erro na emissão"))
        .ExpectMessage("Confirma o cancelamento da NFS-e com as informações acima?", ui::mrYes);
    dm->CancelarNotaEletronica();
    ASSERT_FALSE(pedido.empty());
    EXPECT_NE(pedido.find("<cMotivo>1</cMotivo><xMotivo>Erro na emissão</xMotivo>"), std::string::npos) << pedido;
    EXPECT_EQ(nota(id, "SITUACAO"), "1");
    EXPECT_EQ(nota(id, "NFE_PROTOCOLO_CANCELAMENTO"), Chave + "101101001");
    // At the instant the service registered the event (its dhProc).
    EXPECT_EQ(nota(id, "NFE_DATAHORA_CANCELAMENTO"), "06/03/2024 09:00:00");
    rtl::teste::GuardarAmostra("nfse", "pedido-cancelamento-nota-servico.xml", pedido);
}

// A cancellation is recorded only when the national service gives back its
// event of the type and key asked for: an empty answer, one without the
// event, a failure status whatever its body, and the event of another note
// or of another type each leave the note authorised, the user told why.
TEST_F(EmissaoNFSe, ACancellationTheServiceDoesNotConfirmLeavesTheNoteAuthorised) {
    ASSERT_EQ(emitida(), "3E");
    const std::string outraChave = Chave.substr(0, Chave.size() - 1) + "1";
    const auto evento = [](const std::string& chave, const char* tipo) {
        return "{\"eventoXmlGZipB64\":\"" +
               TPacote::Empacotar(nfse::teste::EventoNacionalTeste(nfse::teste::PedidoEventoNacionalTeste(chave, tipo))) +
               "\"}";
    };
    struct TCaso {
        int status;
        std::string corpo, mostrado;
    };
    for (const TCaso& c : std::vector<TCaso>{
             {200, "{}", "Não foi retornado"},
             {201, "{\"tipoAmbiente\":2,\"versaoAplicativo\":\"1.0\"}", "Não foi retornado"},
             {404, "{\"erro\":{\"codigo\":\"E404\",\"descricao\":\"NFS-e não encontrada\"}}", "NFS-e não encontrada"},
             {429, "{\"message\":\"Too Many Requests\"}", "resposta HTTP 429"},
             {500, "{}", "resposta HTTP 500"},
             {503, evento(Chave, "101101"), "resposta HTTP 503"},
             {201, evento(outraChave, "101101"), "é da NFS-e " + outraChave + ", não da " + Chave},
             {201, evento(Chave, "105102"), "não o 101101 pedido"}}) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.corpo.substr(0, 40));
        cidade.Rota("POST", "/SefinNacional/nfse/" + Chave + "/eventos",
                    [&](const TRequisicaoTeste&) { return TServidorCidade::Json(c.corpo, c.status); });
        teste::AbrirNota(*dm, id);
        dialogs->ExpectInput("Informe o código de cancelamento:", std::string("1"))
            .ExpectInput("Justificativa para o cancelamento:", std::string("Erro na emissão"))
            .ExpectMessage("Confirma o cancelamento da NFS-e com as informações acima?", ui::mrYes)
            .ExpectMessage(c.mostrado, ui::mrOk, ui::mtError);
        dm->CancelarNotaEletronica();
        EXPECT_EQ(nota(id, "SITUACAO"), "0");
        EXPECT_EQ(nota(id, "coalesce(NFE_PROTOCOLO_CANCELAMENTO, '')"), "");
        EXPECT_EQ(nota(id, "iif(NFE_DATAHORA_CANCELAMENTO is null, 'sem', 'com')"), "sem");
    }
}

// The NFS-e the service returns may carry text of its own outside the
// database's character set (the layout's names are free text): the issuer's
// name as the national register holds it, with a dash, quotes, an emoji and
// a CJK letter. It is recorded as returned, read back with those characters,
// and its signature verifies on what is read back.
TEST_F(EmissaoNFSe, AnNFSeWithTextOutsideTheDatabasesSetIsRecordedAsReturned) {
    const std::string nome = "EMPRESA DEMONSTRAÇÃO – “LOJA” 🙂 中";
    emitenteNFSe = nome;
    EXPECT_EQ(emitida(), "3E");
    EXPECT_EQ(nota(id, "NUMERO"), "77");
    const std::string xml = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
    EXPECT_NE(xml.find("<xNome>" + nome + "</xNome>"), std::string::npos) << xml.substr(0, 300);
    const xml::TResultadoVerificacao v = xml::VerificarAssinaturaXml(xml);
    EXPECT_TRUE(v.Valida) << v.Erro;
    EXPECT_NE(std::find(v.Referencias.begin(), v.Referencias.end(), "#NFS" + Chave), v.Referencias.end());
}

// The DANFSe the note register saves agrees with the note: the items table
// lists the note's services (the city's NFS-e carries only their
// description), and the number is the one the city gave. The saved PDF is
// read with pdftotext alone.
TEST_F(EmissaoNFSe, TheDanfseListsTheNotesServicesAndTheCitysNumber) {
    numeroNFSe = "900001";
    Executar(bd, {"insert into SERVICOS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, COD_ITEM, DESCRICAO, TIPO_SERVICO, QUANTIDADE, "
                  "VALOR_UNITARIO, VALOR_TOTAL, BASE_CALCULO, ISS, VALOR_ISS, ISSQN_TIPOTRIB, CIDADE_OCORRENCIA, "
                  "UF_OCORRENCIA) values (" + std::to_string(id) + ", 2, 'S2', 'INSTALACAO DE REDE', 107, 2, 25, 50, 50, "
                  "2, 1, 1, 'São Paulo', 'SP')",
                  "update NOTASFISCAIS set VALOR_TOTAL_SERVICOS = 150 where ID_NOTAFISCAL = " + std::to_string(id)});
    ASSERT_EQ(emitida(), "3E");
    std::string pdf;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pastas.raiz + "/nfse/PDF"))
        if (e.path().extension() == ".pdf") pdf = e.path().string();
    ASSERT_FALSE(pdf.empty()) << "no DANFSe saved";
    const std::string amostra =
        rtl::teste::GuardarAmostra("nfse/danfse-nota", "danfse-900001.pdf", rtl::ReadFileBytes(pdf));
    ASSERT_EQ(Executa("pdftotext -layout '" + amostra + "' '" + amostra + ".txt'"), 0);
    const std::string texto = rtl::ReadFileBytes(amostra + ".txt");
    for (const char* linha : {R"(\[S1\] SUPORTE TECNICO +1 +100,00 +100,00)", R"(\n *Contrato 7 *\n)",
                              R"(\[S2\] INSTALACAO DE REDE +2 +25,00 +50,00)", R"(NFS-e\s+Nº 900001\s)",
                              R"(NÚMERO DA NFS-e\s+900001\s)"})
        EXPECT_TRUE(std::regex_search(texto, std::regex(linha))) << linha << "\n" << texto;
    EXPECT_EQ(texto.find("0000.0"), std::string::npos) << texto;
}

// A rejection and an HTTP 500 are shown and the note stays as it was: no
// XML, still its own number, nothing printed.
TEST_F(EmissaoNFSe, ARefusedSendingIsShownAndChangesNothing) {
    struct TCaso {
        int status;
        std::string corpo, mostrado;
    };
    for (const TCaso& c : std::vector<TCaso>{
             {400, "{\"erros\":[{\"codigo\":\"E0014\",\"descricao\":\"DPS já informada\"}]}", "Mensagem.: DPS já informada"},
             {500, "falha interna", "Sucesso: FALHA"}}) {
        SCOPED_TRACE(c.status);
        cidade.Rota("POST", "/SefinNacional/nfse", [&](const TRequisicaoTeste&) {
            return TServidorCidade::Json(c.corpo, c.status);
        });
        teste::AbrirNota(*dm, id);
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectMessage(c.mostrado, ui::mrOk, ui::mtError);
        dm->EmitirImprimirNFSe(false);
        EXPECT_EQ(nota(id, "MODELO"), "3E");
        EXPECT_EQ(nota(id, "NUMERO"), "51");
        EXPECT_EQ(nota(id, "coalesce(REPOSITORIO_ID, 0)"), "0");
        EXPECT_FALSE(db::InEditModes(dm->TabelaPrincipal.State()));
        EXPECT_TRUE(spooler.jobs.empty());
    }
    // Answering No to the question sends nothing.
    const size_t enviados = cidade.Recebidas().size();
    teste::AbrirNota(*dm, id);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrNo);
    dm->EmitirImprimirNFSe(false);
    EXPECT_EQ(cidade.Recebidas().size(), enviados);
    EXPECT_EQ(nota(id, "NUMERO"), "51");
}

// A client of an alphanumeric CNPJ: the national DPS holds a CNPJ of digits,
// so the note is refused naming the taker and nothing is sent, never a CPF
// made of its digits; the note stays as it was.
TEST_F(EmissaoNFSe, AClientOfAnAlphanumericCNPJIsRefusedNamingTheTaker) {
    Executar(bd, {"update NOTASFISCAIS set CPFCNPJ_DESTINATARIO = '12.ABC.345/01DE-35' where ID_NOTAFISCAL = " +
                  std::to_string(id)});
    const size_t enviados = cidade.Recebidas().size();
    teste::AbrirNota(*dm, id);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes)
        .ExpectMessage("O CNPJ 12.ABC.345/01DE-35 do tomador é alfanumérico, e o leiaute do provedor", ui::mrOk,
                       ui::mtError);
    dm->EmitirImprimirNFSe(false);
    EXPECT_EQ(cidade.Recebidas().size(), enviados);
    EXPECT_TRUE(dpsRecebida.empty()) << dpsRecebida;
    EXPECT_EQ(nota(id, "MODELO"), "3E");
    EXPECT_EQ(nota(id, "NUMERO"), "51");
    EXPECT_EQ(nota(id, "coalesce(REPOSITORIO_ID, 0)"), "0");
    EXPECT_TRUE(spooler.jobs.empty());
}

// The city's number and verification code are its provider's own: an answer
// giving the note the NFS-e number or the code another note of the same city
// and provider holds is refused naming it, nothing kept; a note still
// awaiting its NFS-e (its RPS number in NUMERO) holds none, and a note of
// another provider or city numbers apart.
TEST_F(EmissaoNFSe, ANumberOrCodeAnotherNoteOfTheCityHoldsIsRefused) {
    const int aguardando = id;   // RPS 51, still awaiting its NFS-e
    const std::string outraChave = Chave.substr(0, Chave.size() - 1) + "1";
    id = notaServico(9702, 52);
    numeroNFSe = "51";
    chaveNFSe = outraChave;
    EXPECT_EQ(enviarNFSe(), "");
    ASSERT_EQ(nota(id, "NUMERO"), "51");
    EXPECT_EQ(nota(id, "NFSE_MUNICIPIO") + "|" + nota(id, "NFSE_PROVEDOR"), "3550308|PadraoNacional");
    const std::string autorizada = std::to_string(id);
    id = aguardando;
    struct TCaso {
        std::string numero, chave, nomeado;
    };
    for (const TCaso& c : std::vector<TCaso>{{"51", Chave, "o número (Numero) 51,"},
                                             {"78", outraChave, "(CodigoVerificacao) '" + outraChave + "'"}}) {
        SCOPED_TRACE(c.nomeado);
        numeroNFSe = c.numero;
        chaveNFSe = c.chave;
        const std::string m = enviarNFSe("que já é o da");
        EXPECT_NE(m.find(c.nomeado), std::string::npos) << m;
        EXPECT_NE(m.find("nota fiscal de ID " + autorizada + ". Nada foi gravado"), std::string::npos) << m;
    }
    // The same number and code from another provider of the city, and from
    // another city: taken.
    numeroNFSe = "51";
    chaveNFSe = outraChave;
    int venda = 9703, rps = 53;
    for (const char* outro : {"NFSE_PROVEDOR = 'ISSNet'", "NFSE_MUNICIPIO = 3304557"}) {
        SCOPED_TRACE(outro);
        Executar(bd, {"update NOTASFISCAIS set NFSE_MUNICIPIO = 3550308, NFSE_PROVEDOR = 'PadraoNacional' where "
                      "NFSE_MUNICIPIO is not null",
                      std::string("update NOTASFISCAIS set ") + outro + " where NFSE_MUNICIPIO is not null"});
        id = notaServico(venda++, rps++);
        EXPECT_EQ(enviarNFSe(), "");
        EXPECT_EQ(nota(id, "NUMERO") + "|" + nota(id, "NFE_CHAVE"), "51|" + outraChave);
    }
}

// On its last day, a minute after the certificate's end (the station in São
// Paulo), a service note's DPS is not signed, nor the cancellation of one
// authorised a minute before the end: each shows when it ended, on the
// state's clock, and to load a new one; nothing is sent, the notes as they
// were.
TEST_F(EmissaoNFSe, NothingIsSignedWithACertificateThatEndedAMinuteAgo) {
    const rtl::test::TZonaDefinida estacao("America/Sao_Paulo");
    rtl::TDateTime agora = 0;
    dm->Agora = [&agora] { return agora; };
    const rtl::TDateTime fim = dm->NFSe().SSL().CertDataVenc();
    const rtl::TDateTime minuto = 1.0 / (24 * 60);
    agora = fim - minuto;
    ASSERT_EQ(emitida(), "3E");
    const int autorizada = id;
    std::string pedido;
    rotaEvento(&pedido);

    agora = fim + minuto;
    const std::string expirou = teste::CertificadoExpirouEmBrasilia(fim);
    const size_t enviados = cidade.Recebidas().size();
    const size_t impressos = spooler.jobs.size();
    id = notaServico(9702, 52);
    teste::AbrirNota(*dm, id);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes).ExpectMessage(expirou, ui::mrOk, ui::mtError);
    dm->EmitirImprimirNFSe(false);
    EXPECT_EQ(nota(id, "MODELO || NUMERO || coalesce(REPOSITORIO_ID, 0)"), "3E520");
    teste::AbrirNota(*dm, autorizada);
    dialogs->ExpectInput("Informe o código de cancelamento:", std::string("1"))
        .ExpectInput("Justificativa para o cancelamento:", std::string("Erro na emissão"))
        .ExpectMessage("Confirma o cancelamento da NFS-e com as informações acima?", ui::mrYes)
        .ExpectMessage(expirou, ui::mrOk, ui::mtError);
    dm->CancelarNotaEletronica();
    EXPECT_TRUE(pedido.empty());
    EXPECT_EQ(nota(autorizada, "SITUACAO"), "0");
    EXPECT_EQ(cidade.Recebidas().size(), enviados);
    EXPECT_EQ(spooler.jobs.size(), impressos);
}

// The certificate and the city's authorities set once for the station by
// one account of the programs' group serve the next account of the station:
// another clerk, whose own folders and settings hold nothing, signs and sends
// her NFS-e with them and the city's NFS-e is recorded.
TEST_F(EmissaoNFSe, ASecondAccountIssuesAnNFSeWithTheCertificateTheFirstSet) {
    const auto conta = segundaContaDaEstacao(pastas.raiz + "/ca-cidade.pem");
    // Her module as the program makes it: nothing pointed at the city's
    // authorities by hand.
    novoModulo();
    ASSERT_TRUE(dm->Config().NFSeConfigurado);
    EXPECT_EQ(emitida(), "3E");
    EXPECT_EQ(nota(id, "NUMERO"), "77");
    EXPECT_NE(dpsRecebida.find("<Signature"), std::string::npos) << dpsRecebida.substr(0, 300);
}

// The codes of the build: the service-list code and the CNAE the rows share,
// the retained ISS, the street type, the service's city by the setting.
TEST_F(EmissaoNFSe, TheRulesOfTheBuild) {
    const std::string i = std::to_string(id);
    auto servico = [&](const std::string& sql) { Executar(bd, {"update SERVICOS_NOTAFISCAL set " + sql + " where ID_NOTAFISCAL = " + i}); };
    Executar(bd, {"insert into SERVICOS_NOTAFISCAL (ID_NOTAFISCAL, ITEM, DESCRICAO, TIPO_SERVICO, QUANTIDADE, VALOR_UNITARIO, "
                  "VALOR_TOTAL, BASE_CALCULO, ISS, VALOR_ISS, ISSQN_TIPOTRIB, CIDADE_OCORRENCIA, UF_OCORRENCIA) values (" +
                  i + ", 2, 'INSTALACAO', 107, 1, 50, 50, 50, 2, 1, 1, 'São Paulo', 'SP')"});
    struct TCaso {
        std::string sql, lista, cnae, erro;
    };
    for (const TCaso& c : std::vector<TCaso>{
             {"TIPO_SERVICO = 105, CNAE_LST = null", "01.05", "", ""},
             {"TIPO_SERVICO = iif(ITEM = 1, 105, 1401)", "", "", "Código de Lista de Serviço (LST) dos itens não coincidem"},
             {"TIPO_SERVICO = 105, CNAE_LST = iif(ITEM = 1, null, '6201501')", "01.05", "6201501", ""},
             {"CNAE_LST = iif(ITEM = 1, '6201501', null)", "01.05", "", "CNAE dos itens não coincidem"}}) {
        SCOPED_TRACE(c.sql);
        servico(c.sql);
        novoModuloNFSe();
        teste::AbrirNota(*dm, id);
        try {
            EXPECT_EQ(dm->ItemListaServico(), c.lista);
            EXPECT_EQ(dm->CodigoCNAE(), c.cnae);
            EXPECT_EQ(c.erro, "");
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.erro);
        }
    }
    // Retained ISS: withheld and taken off the net value; the street type
    // is the first word and its blank; the taker's city by the setting.
    servico("CNAE_LST = null, ISSQN_TIPOTRIB = 2");
    Executar(bd, {"update NOTASFISCAIS set LOGRADOURO_DESTINATARIO = 'RUA DAS FLORES' where ID_NOTAFISCAL = " + i});
    Configurar(bd, "nfse.origem_codigo_municipio_servico", "1", 0);
    novoModuloNFSe();
    teste::AbrirNota(*dm, id);
    dm->GerarNFSe();
    const nfse::TNFSe& n = dm->NFSe().NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Servico.Valores.ValorIssRetido, n.Servico.Valores.ValorIss);
    EXPECT_EQ(n.Servico.Valores.ValorIss, rtl::Currency(3));
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, rtl::Currency(97));
    EXPECT_EQ(n.Tomador.Endereco.TipoLogradouro, "RUA ");
    EXPECT_EQ(n.Tomador.Endereco.Endereco, "RUA DAS FLORES");
    EXPECT_EQ(n.Servico.CodigoMunicipio, n.Tomador.Endereco.CodigoMunicipio);
    ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "[S1] SUPORTE TECNICO;Contrato 7");
    EXPECT_EQ(n.Servico.Discriminacao, "SUPORTE TECNICO;Contrato 7;INSTALACAO");
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'nfse.origem_codigo_municipio_servico'"});
    // A taker's city missing from the register.
    Executar(bd, {"update NOTASFISCAIS set MUNICIPIO_DESTINATARIO = 'Cidade Nenhuma' where ID_NOTAFISCAL = " + i});
    teste::AbrirNota(*dm, id);
    dm->TabelaPrincipal.Refresh();
    try {
        dm->GerarNFSe();
        ADD_FAILURE() << "sem erro";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find("'Cidade Nenhuma/SP' não cadastrada"), std::string::npos) << e.Message();
    }
}
// What the company's provider changes in the RPS: Agili sends no
// service-list code, Ginfes the rate divided by 100, Fiorilli the taker's
// country only for a city abroad; the national standard six digits.
TEST_F(EmissaoNFSe, TheRpsFieldsEachProviderChanges) {
    struct TCaso {
        nfse::TnfseProvedor provedor;
        std::string lista;
        double aliquota;
        int pais;
    };
    for (const TCaso& c : std::vector<TCaso>{{nfse::proAgili, "", 2, 1058},
                                             {nfse::proGinfes, "01.07", 0.02, 1058},
                                             {nfse::proFiorilli, "01.07", 2, 0},
                                             {nfse::proPadraoNacional, "010701", 2, 1058}}) {
        SCOPED_TRACE(nfse::ProvedorToStr(c.provedor));
        novoModuloNFSe();
        AbrirNota(*dm, id);
        DefinirProvedorNFSe(dm->NFSe(), c.provedor);
        ASSERT_EQ(dm->NFSe().Configuracoes().Geral().Provedor, c.provedor);
        dm->GerarNFSe();
        const nfse::TNFSe& n = dm->NFSe().NotasFiscais()[0].NFSe();
        EXPECT_EQ(n.Servico.ItemListaServico, c.lista);
        EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, c.aliquota);
        EXPECT_EQ(n.Tomador.Endereco.CodigoPais, c.pais);
    }
}

}  // namespace

// The answer's text: lines in order, "---------" between errors, raised or
// shown.
TEST(RespostaNFSe, TheTextOfEachAnswer) {
    ui::ResetApplication();
    auto dialogos = std::make_shared<ui::TScriptedInteraction>();
    ui::Application().SetInteraction(dialogos);
    nfse::TNFSeEmiteResponse emite;
    emite.ModoEnvio = nfse::mdLoteSincrono;
    emite.NumeroLote = "10";
    emite.Protocolo = "P1";
    emite.Data = rtl::EncodeDate(2026, 3, 2);
    emite.Sucesso = true;
    auto& e1 = emite.Erros.New();
    e1.Codigo = "E1";
    e1.Descricao = "Primeiro";
    auto& e2 = emite.Erros.New();
    e2.Codigo = "E2";
    e2.Descricao = "Segundo";
    e2.Correcao = "Corrija";
    // An answer without its date (a refusal before anything was received).
    nfse::TNFSeEmiteResponse semData;
    semData.ModoEnvio = nfse::mdLoteAssincrono;
    semData.NumeroLote = "11";
    nfse::TNFSeConsultaNFSeporRpsResponse rps;
    rps.NumeroRps = "15";
    rps.SerieRps = "A";
    nfse::TNFSeCancelaNFSeResponse canc;
    canc.Sucesso = true;
    canc.InfCancelamento->NumeroNFSe = "77";
    canc.RetCancelamento->Situacao = "Cancelada";
    auto& a = canc.Alertas.New();
    a.Codigo = "A1";
    a.Descricao = "Atenção";
    struct TCaso {
        const nfse::TNFSeWebserviceResponse* r;
        std::string texto;
        bool levanta;
    };
    const std::string modo = nfse::ModoEnvioToStr(nfse::mdLoteSincrono);
    for (const TCaso& c : std::vector<TCaso>{
             {&emite,
              "Método: " + modo + "\r\nLote: 10\r\nData: 02/03/2026\r\nProtocolo: P1\r\nSucesso: OK\r\n \r\nErros:\r\n"
              "Código...: E1\r\nMensagem.: Primeiro\r\nCorreção.: \r\n---------\r\nCódigo...: E2\r\nMensagem.: Segundo\r\n"
              "Correção.: Corrija",
              true},
             {&semData,
              "Método: " + nfse::ModoEnvioToStr(nfse::mdLoteAssincrono) +
                  "\r\nLote: 11\r\nData: \r\nProtocolo: \r\nSucesso: FALHA",
              true},
             {&rps, "Método: Consultar NFSe Por Rps\r\nNúmero do RPS: 15\r\nSérie do RPS: A\r\nSucesso: FALHA", true},
             {&canc,
              "Método: Cancelar NFSe\r\nNumero da NFSe: 77\r\nSérie da NFSe: \r\n \r\nSituação: Cancelada\r\nSucesso: OK\r\n"
              " \r\nAlertas:\r\nCódigo...: A1\r\nMensagem.: Atenção\r\nCorreção.: ",
              false}}) {
        EXPECT_EQ(TextoRespostaNFSe(*c.r), c.texto);
        if (!c.levanta) dialogos->ExpectMessage(c.texto, ui::mrOk, ui::mtInformation);
        try {
            DescreverRespostaNFSe(*c.r);
            EXPECT_FALSE(c.levanta) << c.texto;
        } catch (const rtl::Exception& e) {
            EXPECT_TRUE(c.levanta);
            EXPECT_EQ(e.Message(), c.texto);
        }
    }
    EXPECT_EQ(dialogos->Pending(), 0u);
    ui::ResetApplication();
}
// The load under another provider: Ariquemes' documents before March 2019
// are read as Agili's, later ones and other cities' with the city's own; the
// city's provider is back after a load that fails.
TEST(CarregamentoNFSe, TheProviderOverrideIsRestoredOnEveryPath) {
    nfse::RegistrarProvedoresNFSe();
    nfse::teste::TAmbienteNFSe a("carregamento-nfse");
    a.UsarCidade(1100023, "[1100023]\nNome=Ariquemes\nUF=RO\nProvedor=Fiorilli\nVersao=2.00\n");
    nfse::TREZoNFSeX& c = a.Componente;
    ASSERT_EQ(c.Configuracoes().Geral().Provedor, nfse::proFiorilli);
    EXPECT_EQ(NomeProvedorNFSe(c, nfse::proAgili), "proAgili");
    EXPECT_THROW(CarregarNFSeComProvedor(c, "<nada", nfse::proAgili), std::exception);
    EXPECT_EQ(c.Configuracoes().Geral().Provedor, nfse::proFiorilli);
    struct TCaso {
        int cidade;
        rtl::TDateTime data;
        nfse::TnfseProvedor provedor;
    };
    for (const TCaso& k : std::vector<TCaso>{
             {1100023, rtl::EncodeDate(2019, 2, 28) + rtl::EncodeTime(23, 59, 0, 0), nfse::proAgili},
             {1100023, rtl::EncodeDate(2019, 3, 1), nfse::proFiorilli},
             {3550308, rtl::EncodeDate(2018, 1, 1), nfse::proFiorilli}})
        EXPECT_EQ(ProvedorDocumentoNFSe(k.cidade, k.data, nfse::proFiorilli), k.provedor);
    try {
        CarregarNFSeArquivo(c, "<x/>", rtl::EncodeDate(2019, 2, 1));
    } catch (const std::exception&) {
    }
    EXPECT_EQ(c.Configuracoes().Geral().Provedor, nfse::proFiorilli);
    // Fiorilli's line-break marker in a description becomes CR LF.
    c.Configuracoes().WebServices().QuebradeLinha = "|";
    c.NotasFiscais().Clear();
    c.NotasFiscais().New().NFSe().Servico.Discriminacao = "A|B";
    CorrigirQuebrasFiorilli(c);
    EXPECT_EQ(c.NotasFiscais()[0].NFSe().Servico.Discriminacao, "A\r\nB");
    DefinirProvedorNFSe(c, nfse::proAgili);
    c.NotasFiscais()[0].NFSe().Servico.Discriminacao = "A|B";
    CorrigirQuebrasFiorilli(c);
    EXPECT_EQ(c.NotasFiscais()[0].NFSe().Servico.Discriminacao, "A|B");
}
