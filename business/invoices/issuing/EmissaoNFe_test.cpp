// A note generated from a sale becomes an authorised NF-e or NFC-e against
// the fake authority on 127.0.0.1, recorded on the note with its XML.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <ctime>
#include <regex>
#include <functional>
#include <algorithm>
#include <random>

#include "common/CertificadosUsuario.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Progresso.h"
#include "business/invoices/issuing/CartaCorrecaoDados.h"
#include "business/invoices/issuing/EmissaoTeste.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "business/sales/VendasDados.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "framework/AbrirCadastro.h"
#include "framework/Interfaces.h"
#include "common/Usuario.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/testing/CertificadoExpirado.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Exception.h"
#include "platform/db/IBSQL.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/xml/Certificate.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;
using quarv::teste::Configurar;
using quarv::teste::Executa;

namespace {

class Emissao : public teste::TEmissaoTeste {
protected:
    // The NF-e of the source (a sale, kind 0; a client's return, kind 6)
    // generated, sent and authorised: its XML.
    std::string nfeAutorizada(const std::string& origem, int numero, int tipoNF = 0) {
        int id = 0;
        {
            TDMNotaFiscal gerar(nullptr, &bd);
            const rtl::TDateTime hoje = rtl::Date();
            id = gerar.GerarNotaFiscal("55", "1", tipoNF, 0, "", {origem}, numero, 1, 0, 1, 9, 0, hoje, hoje,
                                       TDadosAdicionais{}, TOpcoesNotaFiscal{});
        }
        novoModulo();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        emitir(id);
        conferirAutorizada(id, "55");
        ultima = id;
        return dm->GetXMLNota();
    }
    int ultima = 0;   // the last note authorised
};

TEST_F(Emissao, AnNFeIsAuthorisedSynchronously) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    novoModulo();
    const int id = teste::NotaDeVenda(bd, "55", 9501, 9201, {{"NF1", "CX", 12, 2, "120"}, {"NF2", "UN", 1, 10, "5"}}, 1);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    conferirAutorizada(id, "55");
    EXPECT_EQ(autoridade.Requisicoes("NFeRetAutorizacao4"), 0);
    EXPECT_TRUE(nota(id, "NFE_RECIBO").empty());
    // The key's code was kept for the note.
    EXPECT_EQ(Valor(bd, "select count(*) from NFE_CODIGO where MODELO = '55' and SERIE = '1' and NUMERO = 1"), "1");
    semErros();
}

// Whatever the machine's zone, a note of the company in São Paulo made and
// issued now keeps the instant on the clock at -03:00, as its document and
// key carry it: a station in UTC stored its own clock (at 01:30 UTC on a
// month's first day, the next month for a document of the previous one) or
// wrote it with the state's offset, three hours ahead (rejection 703). The
// test also runs with the clock at 2027-02-01 01:30 UTC (faketime): the note
// is then stored, keyed and dated on 31 January.
TEST_F(Emissao, ANoteKeepsTheInstantOnItsStatesClockAsItsDocumentWhateverTheMachinesZone) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    const char* antes = std::getenv("TZ");
    const std::string guardado = antes ? antes : "";
    const TTimeZoneConf estado;
    const double segundo = 1.0 / 86400;
    int numero = 20;
    for (const char* zona : {"UTC", "Asia/Kathmandu", "America/Sao_Paulo"}) {
        SCOPED_TRACE(zona);
        ::setenv("TZ", zona, 1);
        ::tzset();
        novoModulo();
        ++numero;
        const rtl::TDateTime inicio = AgoraNoFuso("SP", estado);
        // Made from the sale on the station's date, as the window offers it.
        const int id = teste::NotaDeVenda(bd, "55", 9500 + numero, 9201, {{"NF1", "UN", 1, 2, "10"}}, numero);
        const rtl::TDateTime fim = AgoraNoFuso("SP", estado);
        // As stored: "yyyy-mm-dd hh:nn:ss.ffff".
        std::string texto = nota(id, "cast(DATAEMISSAO + HORAEMISSAO as varchar(24))").substr(0, 19);
        ASSERT_EQ(texto.size(), 19u) << texto;
        texto[10] = 'T';
        const auto campo = [&](size_t de, size_t n) { return std::stoi(texto.substr(de, n)); };
        const rtl::TDateTime gravada =
            rtl::EncodeDateTime(campo(0, 4), campo(5, 2), campo(8, 2), campo(11, 2), campo(14, 2), campo(17, 2), 0);
        EXPECT_GE(gravada, inicio - segundo) << texto;
        EXPECT_LE(gravada, fim + segundo) << texto;
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        emitir(id);
        ASSERT_EQ(nota(id, "SITUACAO"), "0");
        const std::string xml = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
        const size_t i = xml.find("<dhEmi>");
        ASSERT_NE(i, std::string::npos);
        EXPECT_EQ(xml.substr(i + 7, 25), texto + "-03:00");
        EXPECT_EQ(nota(id, "NFE_CHAVE").substr(2, 4), rtl::FormatDateTime("yymm", gravada));
        const rtl::TDateTime utc = rtl::UnixToDateTime(static_cast<int64_t>(std::time(nullptr)));
        EXPECT_NEAR((gravada + 3.0 / 24 - utc) * 24 * 60, 0.0, 2.0) << texto << " is not the clock's instant";
    }
    if (antes) ::setenv("TZ", guardado.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    semErros();
}

// The query records a cancelled note whatever its digest; an authorised one
// whose digest differs from the stored document's gets the protocol, and the
// user is told that the authorised XML was not found.
TEST_F(Emissao, TheQueryRecordsACancellationWhateverTheDigest) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    novoModulo();
    const int id = teste::NotaDeVenda(bd, "55", 9516, 9201, {{"NF1", "UN", 1, 3, "10"}}, 2);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    conferirAutorizada(id, "55");
    Executar(bd, {"update NOTASFISCAIS set SITUACAO = 4 where ID_NOTAFISCAL = " + std::to_string(id)});
    using F = teste::TAutoridadeFalsa::TFalha;
    autoridade.Roteiro({"NFeConsultaProtocolo4", F::DigValErrado});
    novoModulo();
    teste::AbrirNota(*dm, id);
    dialogs->ExpectMessage("o XML autorizado não foi encontrado", ui::mrOk);
    EXPECT_EQ(dm->ConsultarNFe(true, true), 100);
    EXPECT_EQ(nota(id, "SITUACAO || NFE_PROTOCOLO_AUTORIZACAO"), "0" + autoridade.ProtocoloDe(nota(id, "NFE_CHAVE")));
    Executar(bd, {"update NOTASFISCAIS set SITUACAO = 4 where ID_NOTAFISCAL = " + std::to_string(id)});
    dm->Atualizar();
    autoridade.Roteiro({"NFeConsultaProtocolo4", F::DigValErrado, 101});
    EXPECT_EQ(dm->ConsultarNFe(false, true), 101);
    EXPECT_EQ(nota(id, "SITUACAO"), "1");
}

// A certificate chosen in the parameters while the note window was open
// (its module set up with none) is the one that signs the sending.
TEST_F(Emissao, ACertificateChosenAfterTheModuleWasSetUpSigns) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    const std::string arquivo = TParametros(&bd).GetArquivoCertificadoEstacao();
    TParametros(&bd).SetArquivoCertificadoEstacao("");
    novoModulo();
    TParametros(&bd).SetArquivoCertificadoEstacao(arquivo);
    const int id = teste::NotaDeVenda(bd, "55", 9561, 9201, {{"NF1", "UN", 1, 3, "10"}}, 71);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    conferirAutorizada(id, "55");
    semErros();
}

TEST_F(Emissao, AnNFeInSaoPauloIsAuthorisedByReceipt) {
    const int id = teste::NotaDeVenda(bd, "55", 9502, 9201, {{"NF1", "UN", 1, 3, "10"}}, 2);
    autoridade.ProcessamentoPendente(1);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    conferirAutorizada(id, "55");
    EXPECT_EQ(autoridade.Requisicoes("NFeRetAutorizacao4"), 2);
    EXPECT_FALSE(nota(id, "NFE_RECIBO").empty());
    semErros();
}

TEST_F(Emissao, AnNFCeIsAuthorisedSynchronouslyWithoutTheQuestion) {
    // A company exempt from the state registration issues as "ISENTO".
    const std::string ie = Valor(bd, "select INSCEST from PARAMETROS where EMPRESA = 1");
    Executar(bd, {"update PARAMETROS set INSCEST = 'Isento' where EMPRESA = 1"});
    novoModulo();
    const int id = teste::NotaDeVenda(bd, "65", 9503, 9202, {{"NF1", "UN", 1, 1, "100"}}, 3);
    emitir(id);
    Executar(bd, {"update PARAMETROS set INSCEST = '" + ie + "' where EMPRESA = 1"});
    EXPECT_NE(dm->GetXMLNota().find("<IE>ISENTO</IE>"), std::string::npos);
    conferirAutorizada(id, "65");
    EXPECT_EQ(autoridade.Requisicoes("NFeRetAutorizacao4"), 0);
    semErros();
}

TEST_F(Emissao, ScriptedAnswersOfTheSending) {
    using F = teste::TAutoridadeFalsa::TFalha;
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    novoModulo();
    struct Caso {
        const char* nome;
        teste::TAutoridadeFalsa::TPasso passo;
        const char* situacao;
        bool xmlAssinado;   // the signed XML is kept on the note
    } const casos[] = {
        {"204 duplicate: the signed XML is kept", {"NFeAutorizacao4", F::Nenhuma, 204}, "4", true},
        {"206 voided number", {"NFeAutorizacao4", F::Nenhuma, 206}, "2", false},
        {"110 denied: the authority keeps it", {"NFeAutorizacao4", F::Nenhuma, 110}, "4", true},
        {"225 refused", {"NFeAutorizacao4", F::Nenhuma, 225}, "4", false},
        {"the authority's digest differs: nothing recorded", {"NFeAutorizacao4", F::DigValErrado}, "4", true},
    };
    int numero = 20;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = teste::NotaDeVenda(bd, "55", 9510 + numero, 9201, {{"NF1", "UN", 1, 1, "10"}}, numero);
        ++numero;
        autoridade.Roteiro(c.passo);
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        teste::AbrirNota(*dm, id);
        dm->Alterar();
        dm->GerarNFe();
        EXPECT_ANY_THROW(dm->EnviarNFe());
        ASSERT_TRUE(dm->Gravar());
        EXPECT_EQ(nota(id, "SITUACAO"), c.situacao);
        EXPECT_EQ(nota(id, "coalesce(NFE_CHAVE, '-') || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "--");
        const std::string xml = nota(id, "(select ARQUIVO_XML from REPOSITORIO_XML where ID = REPOSITORIO_ID)");
        EXPECT_EQ(xml.find("<Signature") != std::string::npos, c.xmlAssinado) << xml.substr(0, 200);
        EXPECT_EQ(xml.find("<nfeProc"), std::string::npos);
    }
    // The refresh asks about the notes with a stored XML and no protocol:
    // the authority knows neither the duplicate nor the denied one (both
    // scripted), so they are shown but not counted; the one it authorised
    // with another digest gets its protocol.
    novoModulo();
    dialogs->ExpectMessage("Processamento de NF-e's pendentes concluído", ui::mrOk);
    const TResultadoLote r = dm->AtualizarSituacaoNFeEmEdicao();
    ASSERT_EQ(r.Mensagens.size(), 3u);
    EXPECT_EQ(r.Autorizadas, 1);
    int desconhecidas = 0;
    for (const std::string& m : r.Mensagens) desconhecidas += m.find("Retorno: 217") != std::string::npos;
    EXPECT_EQ(desconhecidas, 2);
}

TEST_F(Emissao, TheReceiptQueryIsAskedAgainUntilTheUserGivesUp) {
    const int id = teste::NotaDeVenda(bd, "55", 9520, 9201, {{"NF1", "UN", 1, 1, "10"}}, 30);
    dm->NFE().Configuracoes().WebServices().SetTentativas(1);
    autoridade.ProcessamentoPendente(4);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes)
        .ExpectMessage("A NF-e foi enviada, mas houve falha na confirmação", ui::mrYes)
        .ExpectMessage("A NF-e foi enviada, mas houve falha na confirmação", ui::mrNo);
    emitir(id);
    EXPECT_FALSE(nota(id, "NFE_RECIBO").empty());
    EXPECT_EQ(nota(id, "SITUACAO || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "4-");
    EXPECT_EQ(autoridade.Requisicoes("NFeRetAutorizacao4"), 4);
}

TEST_F(Emissao, NothingIsSignedOrSentWhenTheSenderStops) {
    const int id = teste::NotaDeVenda(bd, "55", 9521, 9201, {{"NF1", "UN", 1, 1, "10"}}, 31);
    // The recipient's IE is not enabled and the user stops.
    dm->ConsultarIE = [](const std::string&, const std::string&) {
        return TSituacaoIE{false, "MERCADO BOM LTDA", "Não habilitado"};
    };
    // The note built, sent and refused: the error's text; nothing signed.
    auto recusado = [&] {
        teste::AbrirNota(*dm, id);
        dm->Alterar();
        dm->GerarNFe();
        std::string erro = "(the sending went on)";
        try {
            dm->EnviarNFe();
        } catch (const rtl::Exception& e) {
            erro = e.what();
        }
        EXPECT_TRUE(dm->NFE().NotasFiscais()[0].NFe().signature.DigestValue.empty());
        dm->Desistir();
        return erro;
    };
    dialogs->ExpectMessage("IE do destinatário não está habilitada na SEFAZ", ui::mrNo);
    EXPECT_EQ(recusado(), "Processo interrompido pelo usuário");
    // An expired certificate stops before signing.
    novoModulo();
    const rtl::TDateTime fim = dm->NFE().SSL().CertDataVenc();
    dm->Agora = [fim] { return fim + 1.0 / (24 * 60); };
    EXPECT_NE(recusado().find("O certificado digital expirou"), std::string::npos);
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 0);
}

TEST_F(Emissao, AnAuthorisationWhoseSaveFailsIsSavedAgain) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    novoModulo();
    const int id = teste::NotaDeVenda(bd, "55", 9522, 9201, {{"NF1", "UN", 1, 2, "10"}}, 32);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    teste::AbrirNota(*dm, id);
    dm->Alterar();
    dm->GerarNFe();
    dm->EnviarNFe();
    // Another station holds the note's row: the save fails and says so.
    db::TIBTransaction outra(&bd);
    outra.StartTransaction();
    {
        db::TIBSQL q(&bd, &outra);
        q.SQL().SetText("update NOTASFISCAIS set MARCA_VOLUMES = 'X' where ID_NOTAFISCAL = " + std::to_string(id));
        q.ExecQuery();
    }
    dialogs->ExpectMessage("", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    outra.Rollback();
    EXPECT_EQ(nota(id, "SITUACAO"), "4");
    EXPECT_TRUE(db::InEditModes(dm->TabelaPrincipal.State()));
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("SITUACAO")->AsInteger(), 0);
    ASSERT_TRUE(dm->Gravar());
    conferirAutorizada(id, "55");
}

TEST_F(Emissao, TheOfflineBatchSendsAStoredNFCeAndCountsIt) {
    teste::EntrarEmContingenciaOffline(bd, *dm);
    const int id = teste::NotaDeVenda(bd, "65", 9523, 9202, {{"NF1", "UN", 1, 1, "100"}}, 40);
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"});
    EXPECT_EQ(nota(id, "NFE_TIPO_EMISSAO"), "9");
    emitir(id);   // stored signed, not sent
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 0);
    EXPECT_EQ(nota(id, "SITUACAO || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "4-");
    // Its key is stored with its signed XML: the note is found by it.
    const std::string guardado = dm->GetXMLNota();
    const size_t k = guardado.find("Id=\"NFe");
    ASSERT_NE(k, std::string::npos);
    EXPECT_EQ(nota(id, "coalesce(NFE_CHAVE, '-')"), guardado.substr(k + 7, 44));
    // A sending that gets no answer shows its own error (there is no reason
    // text to show), and the note stays as it was.
    novoModulo();
    teste::AbrirNota(*dm, id);
    autoridade.Roteiro({"NFeAutorizacao4", teste::TAutoridadeFalsa::TFalha::Http500});
    std::string erro = "(nenhum)";
    try {
        dm->AtualizarSituacaoNFCe();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    EXPECT_NE(erro, "(nenhum)");
    EXPECT_FALSE(rtl::Trim(erro).empty());
    EXPECT_NE(erro.find("500"), std::string::npos) << erro;
    EXPECT_EQ(nota(id, "SITUACAO || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "4-");
    // The authority does not know it (217): sent, authorised, counted, and
    // the authorised document handed to the vault once.
    ligarCofre();
    novoModulo();
    dialogs->ExpectMessage("1 notas autorizadas", ui::mrOk);
    const TResultadoLote r = dm->TransmitirNFCeOffline();
    EXPECT_EQ(r.Autorizadas, 1);
    EXPECT_EQ(r.Erros, 0);
    conferirAutorizada(id, "65");
    EXPECT_EQ(chavesNoCofre(), std::vector<std::string>{nota(id, "NFE_CHAVE")});
    EXPECT_NE(cofre->Recebidos()[0].Corpo.find("<nfeProc"), std::string::npos);
    // Nothing left: said so.
    dialogs->ExpectMessage("Nenhuma NFC-e pendente de autorização", ui::mrOk);
    EXPECT_EQ(dm->TransmitirNFCeOffline().Autorizadas, 0);
    semErros();
}

// The query hands an authorised note to the vault, also one already marked
// so (which is not saved again); the vault's log folder is checked before a
// build, and an NF-e whose log cannot be written is not built.
TEST_F(Emissao, TheQueryUploadsAnAuthorisedNoteAndTheBuildChecksTheVaultFolder) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    novoModulo();
    const int id = teste::NotaDeVenda(bd, "55", 9527, 9201, {{"NF1", "UN", 1, 1, "100"}}, 44);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    conferirAutorizada(id, "55");
    ligarCofre();
    const std::string alteracoes = "select count(*) from LOG_TABELAS where TABELA = 'NOTASFISCAIS'";
    const std::string antes = Valor(bd, alteracoes);
    teste::AbrirNota(*dm, id);
    EXPECT_EQ(dm->ConsultarNFe(false, true), 100);
    EXPECT_EQ(chavesNoCofre(), std::vector<std::string>{nota(id, "NFE_CHAVE")});
    EXPECT_EQ(Valor(bd, alteracoes), antes) << "not saved again";
    EXPECT_TRUE(rtl::DirectoryExists(pastas.raiz + "/sieg"));

    // A log folder that cannot be made: the NF-e is not built.
    const std::string arquivo = pastas.raiz + "/arquivo";
    rtl::WriteFileBytes(arquivo, "x");
    Configurar(bd, "sieg.path_log", arquivo + "/sieg");
    teste::TCofreSIEGFalso::Preparar(&bd);
    const int outra = teste::NotaDeVenda(bd, "55", 9528, 9201, {{"NF1", "UN", 1, 1, "100"}}, 45);
    teste::AbrirNota(*dm, outra);
    dialogs->ExpectMessage("Erro no acesso aos diretórios de destino de arquivos", ui::mrOk, ui::mtError);
    dm->NFE().NotasFiscais().Clear();
    dm->Alterar();
    dm->GerarNFe();
    EXPECT_EQ(dm->NFE().NotasFiscais().Count(), 0);
    dm->Desistir();
    semErros();
}

// An offline NFC-e whose normal-emission document reached the authority
// before the link fell (its answer lost) is asked for by that key before its
// contingency document is sent: authorised, it is recorded as the note's and
// no second document of the number goes out (the authority would refuse it
// with 539 at every pass); unknown, the contingency document is sent. The
// contingency key itself the authority does not know (217).
TEST_F(Emissao, TheOfflineBatchAsksForTheNormalEmissionKeyFirst) {
    using F = teste::TAutoridadeFalsa::TFalha;
    for (const bool enviadaAntes : {true, false}) {
        SCOPED_TRACE(enviadaAntes ? "autorizada na emissão normal" : "desconhecida na emissão normal");
        const int id = teste::NotaDeVenda(bd, "65", enviadaAntes ? 9530 : 9531, 9202, {{"NF1", "UN", 1, 1, "100"}},
                                          enviadaAntes ? 46 : 47);
        std::string normal;
        if (enviadaAntes) {
            // The counter's sending: the authority authorises it and the
            // connection drops before its answer.
            teste::AbrirNota(*dm, id);
            dm->Alterar();
            dm->GerarNFe();
            normal = dm->NFE().NotasFiscais()[0].NumID();
            autoridade.Roteiro({"NFeAutorizacao4", F::FecharConexao});
            EXPECT_THROW(dm->NFE().Enviar(id, false, false), std::exception);
            ASSERT_FALSE(autoridade.ProtocoloDe(normal).empty());
            dm->Desistir();
        }
        // The counter then goes offline: the note's document is made again
        // in contingency and stored signed, not sent.
        teste::EntrarEmContingenciaOffline(bd, *dm);
        Executar(bd, {"update NOTASFISCAIS set NFE_TIPO_EMISSAO = '9' where ID_NOTAFISCAL = " + std::to_string(id)});
        emitir(id);
        Executar(bd, {"delete from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"});
        const std::string offline = nota(id, "NFE_CHAVE");
        ASSERT_EQ(nota(id, "NFE_TIPO_EMISSAO"), "9");
        ASSERT_NE(offline, normal);
        const int envios = autoridade.Requisicoes("NFeAutorizacao4");
        novoModulo();
        autoridade.Roteiro({"NFeConsultaProtocolo4", F::Nenhuma, 217});
        dialogs->ExpectMessage("1 notas autorizadas", ui::mrOk);
        const TResultadoLote r = dm->TransmitirNFCeOffline();
        EXPECT_EQ(r.Autorizadas, 1);
        EXPECT_EQ(r.Erros, 0);
        conferirAutorizada(id, "65");
        if (enviadaAntes) {
            EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), envios) << "the contingency document was sent";
            EXPECT_EQ(nota(id, "NFE_CHAVE"), normal);
            EXPECT_EQ(nota(id, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade.ProtocoloDe(normal));
            EXPECT_EQ(nota(id, "NFE_TIPO_EMISSAO"), "1");
        } else {
            EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), envios + 1);
            EXPECT_EQ(nota(id, "NFE_CHAVE"), offline);
            EXPECT_EQ(nota(id, "NFE_PROTOCOLO_AUTORIZACAO"), autoridade.ProtocoloDe(offline));
            EXPECT_EQ(nota(id, "NFE_TIPO_EMISSAO"), "9");
        }
    }
    semErros();
}

TEST_F(Emissao, ImproperUseStopsTheBatch) {
    teste::EntrarEmContingenciaOffline(bd, *dm);
    const int a = teste::NotaDeVenda(bd, "65", 9524, 9202, {{"NF1", "UN", 1, 1, "100"}}, 41);
    const int b = teste::NotaDeVenda(bd, "65", 9525, 9202, {{"NF1", "UN", 1, 1, "100"}}, 42);
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"});
    emitir(a);
    emitir(b);
    novoModulo();
    autoridade.Roteiro({"NFeConsultaProtocolo4", teste::TAutoridadeFalsa::TFalha::Rejeitar656});
    dialogs->ExpectMessage("Consumo indevido detectado. Tente novamente em 1 hora", ui::mrOk, ui::mtError);
    const TResultadoLote r = dm->TransmitirNFCeOffline();
    EXPECT_TRUE(r.Interrompido);
    EXPECT_EQ(r.Autorizadas + r.Erros, 0);
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 0);
}

TEST_F(Emissao, AnNFCeWhoseKeyConflictsIsRebuiltAndAskedAgain) {
    const int id = teste::NotaDeVenda(bd, "65", 9526, 9202, {{"NF1", "UN", 1, 1, "100"}}, 43);
    emitir(id);
    const std::string chave = nota(id, "NFE_CHAVE");
    // The authority holds another key for the number (613): the NFC-e goes
    // offline with a new key and is asked once more.
    autoridade.Roteiro({"NFeConsultaProtocolo4", teste::TAutoridadeFalsa::TFalha::Nenhuma, 613});
    teste::AbrirNota(*dm, id);
    // The second answer is returned: the number stays authorised under the
    // first key, so the new one differs from it too.
    EXPECT_EQ(dm->ConsultarNFe(false, true), 613);
    EXPECT_EQ(autoridade.Requisicoes("NFeConsultaProtocolo4"), 2);
    EXPECT_EQ(nota(id, "NFE_TIPO_EMISSAO"), "9");
    const std::string xml = nota(id, "(select ARQUIVO_XML from REPOSITORIO_XML where ID = REPOSITORIO_ID)");
    EXPECT_EQ(xml.find(chave), std::string::npos) << "a new key";
    EXPECT_NE(xml.find("<tpEmis>9</tpEmis>"), std::string::npos);
    // Without the rebuild 613 is only returned.
    autoridade.Roteiro({"NFeConsultaProtocolo4", teste::TAutoridadeFalsa::TFalha::Nenhuma, 613});
    EXPECT_EQ(dm->ConsultarNFe(false, false), 613);
}

TEST_F(Emissao, ACorrectionLetterIsNumberedSentRecordedAndSaved) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    novoModulo();
    const int id = teste::NotaDeVenda(bd, "55", 9527, 9201, {{"NF1", "UN", 1, 1, "10"}}, 50);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    EXPECT_EQ(TDMNotasFiscais::NumeroLoteEvento(77, 12), 7712);
    EXPECT_EQ(TDMNotasFiscais::NumeroLoteEvento(2000000000, 3), 200000000003LL);

    // Letters 1 and 2 of the note, whatever other notes have.
    Executar(bd, {"insert into NF_CC (ID_NOTAFISCAL, NUMERO, TEXTO_CORRECAO) select first 1 ID_NOTAFISCAL, 7, 'outra' "
                  "from NOTASFISCAIS where ID_NOTAFISCAL <> " + std::to_string(id)});
    auto cartas = teste::NovoModulo<TDMCartaCorrecao>(bd);
    cartas->SetNotaFiscal(id);
    for (const char* texto : {"Onde se le RUA DA EMPRESA leia-se RUA DA EMPRESA, 100", "Segunda correcao do texto"}) {
        cartas->Novo();
        cartas->TabelaPrincipal.FieldByName("TEXTO_CORRECAO")->SetAsString(texto);
        ASSERT_TRUE(cartas->Gravar());
    }
    EXPECT_EQ(Valor(bd, "select list(NUMERO || ' ' || VERSAO || ' ' || TEXTO_ACENTUADO, ', ') from NF_CC where "
                        "ID_NOTAFISCAL = " + std::to_string(id)),
              "1 1.00 1, 2 1.00 1");
    // Dated on the issuer state's day, the clock of their events (the test
    // also runs at 01:30 UTC, still the day before in São Paulo).
    const std::string dia = rtl::FormatDateTime("yyyy-mm-dd", std::floor(AgoraNoFuso("SP", TTimeZoneConf())));
    EXPECT_EQ(Valor(bd, "select count(*) from NF_CC where ID_NOTAFISCAL = " + std::to_string(id) + " and DATA = '" +
                            dia + "'"),
              "2");

    teste::AbrirNota(*dm, id);
    ASSERT_TRUE(dm->dstCC.Locate("NUMERO", rtl::Variant(1)));
    dialogs->ExpectMessage("135 - ", ui::mrOk, ui::mtInformation);
    const TRetornoEvento r = dm->EnviarCartaCorrecao();
    EXPECT_EQ(r.cStat, 135);
    EXPECT_EQ(Valor(bd, "select PROTOCOLO_AUTORIZACAO from NF_CC where ID_NOTAFISCAL = " + std::to_string(id) +
                        " and NUMERO = 1"),
              r.nProt);
    EXPECT_NE(Valor(bd, "select CC_XML from NF_CC where ID_NOTAFISCAL = " + std::to_string(id) + " and NUMERO = 1")
                  .find("<procEventoNFe"),
              std::string::npos);

    // Saved to a file; an existing file is overwritten only when the user agrees.
    const std::string arquivo = pastas.raiz + "/carta.xml";
    ASSERT_TRUE(dm->SalvarXMLCartaCorrecao(arquivo));
    EXPECT_NE(rtl::ReadFileBytes(arquivo).find(r.nProt), std::string::npos);
    rtl::WriteFileBytes(arquivo, "antigo");
    dialogs->ExpectMessage("já existe, deseja sobrescrever?", ui::mrNo);
    EXPECT_FALSE(dm->SalvarXMLCartaCorrecao(arquivo));
    EXPECT_EQ(rtl::ReadFileBytes(arquivo), "antigo");

    // Registered at the authority, but the letter's row cannot be written:
    // the event XML stays in the events folder, and the user is told where.
    ASSERT_TRUE(dm->dstCC.Locate("NUMERO", rtl::Variant(2)));
    dm->AntesDeRegistrarCarta = [] { throw rtl::Exception("falha simulada"); };
    dialogs->ExpectMessage("135 - ", ui::mrOk).ExpectMessage("o XML do evento foi salvo em", ui::mrOk);
    const TRetornoEvento r2 = dm->EnviarCartaCorrecao();
    EXPECT_TRUE(Valor(bd, "select PROTOCOLO_AUTORIZACAO from NF_CC where ID_NOTAFISCAL = " + std::to_string(id) +
                          " and NUMERO = 2")
                    .empty());
    const std::string chave = nota(id, "NFE_CHAVE");
    const std::string salvo = pastas.raiz + "/evento/110110" + chave + "02-procEventoNFe.xml";
    ASSERT_TRUE(rtl::FileExists(salvo));
    EXPECT_NE(rtl::ReadFileBytes(salvo).find(r2.nProt), std::string::npos);
    semErros();
}

// A certificate has expired from the instant it ends, whatever day the
// station or the server keep. On its last day, a minute after its end (the
// station in São Paulo, the server in UTC, the validity the parameters store
// with it), no road of the module signs with it: a note sent, an NFC-e sent
// or stored offline, a note in EPEC, the batch of offline NFC-e, the
// cancellation of an authorised note. Each tells when it ended, on the
// state's clock, and to load a new one; nothing is signed, sent or stored.
// A minute before its end the note was authorised.
TEST_F(Emissao, NoRoadSignsWithACertificateThatEndedAMinuteAgo) {
    const rtl::test::TZonaDefinida estacao("America/Sao_Paulo");
    const rtl::TDateTime fim = dm->NFE().SSL().CertDataVenc();
    const rtl::TDateTime minuto = 1.0 / (24 * 60);
    TParametros(&bd).SetValidadeCertificadoDigitalNfe(fim);
    GetIniFile().DeleteKey("Avisos", "UltimoAvisoValidadeCertificado");
    rtl::TDateTime agora = fim - minuto;
    auto relogio = [&] { dm->Agora = [&agora] { return agora; }; };
    relogio();
    const int autorizada = teste::NotaDeVenda(bd, "55", 9540, 9201, {{"NF1", "UN", 1, 1, "10"}}, 60);
    dialogs->ExpectMessage("O certificado digital em uso está prestes a expirar", ui::mrOk)
        .ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(autorizada);
    ASSERT_EQ(nota(autorizada, "SITUACAO"), "0");

    agora = fim + minuto;
    const int autorizacoes = autoridade.Requisicoes("NFeAutorizacao4");
    const int eventos = autoridade.Requisicoes("NFeRecepcaoEvento4");
    const std::string guardados = Valor(bd, "select count(*) from REPOSITORIO_XML");
    // The note built and sent from the window; its document stays unsigned.
    auto enviar = [&](const std::string& modelo, int venda, int numero, const std::string& antes) {
        return [=, this] {
            const int id =
                teste::NotaDeVenda(bd, modelo, venda, modelo == "65" ? 9202 : 9201, {{"NF1", "UN", 1, 1, "10"}}, numero);
            if (!antes.empty()) Executar(bd, {antes + " where ID_NOTAFISCAL = " + std::to_string(id)});
            novoModulo();
            relogio();
            teste::AbrirNota(*dm, id);
            dm->Alterar();
            dm->GerarNFe();
            std::exception_ptr erro;
            try {
                dm->EnviarNFe();
            } catch (...) {
                erro = std::current_exception();
            }
            EXPECT_TRUE(dm->NFE().NotasFiscais()[0].NFe().signature.DigestValue.empty());
            try {
                dm->Desistir();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            if (erro) std::rethrow_exception(erro);
        };
    };
    const std::vector<teste::TCaminhoAssinado> casos = {
        {"NF-e", enviar("55", 9541, 61, "")},
        {"NFC-e", enviar("65", 9542, 62, "")},
        {"NFC-e offline", enviar("65", 9543, 63, "update NOTASFISCAIS set NFE_TIPO_EMISSAO = 9")},
        {"EPEC",
         [&] {
             dialogs->ExpectInput("justificativa", std::string("Falha geral nos servidores da autorizadora"));
             enviar("55", 9544, 64, "update NOTASFISCAIS set NFE_TIPO_EMISSAO = 4")();
         }},
        {"lote de NFC-e offline",
         [&] {
             novoModulo();
             relogio();
             dialogs->ExpectMessage("NFC-e's não geradas. Tentar gerar agora?", ui::mrYes);
             dm->GerarNFCesEmEdicao();
         }},
        {"cancelamento",
         [&] {
             novoModulo();
             relogio();
             teste::AbrirNota(*dm, autorizada);
             dm->CancelarNFe("Cancelamento por erro de digitacao", false);
         }},
    };
    teste::ConferirRecusados(casos, fim);
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), autorizacoes);
    EXPECT_EQ(autoridade.Requisicoes("NFeRecepcaoEvento4"), eventos);
    EXPECT_EQ(Valor(bd, "select count(*) from REPOSITORIO_XML"), guardados);
    EXPECT_EQ(Valor(bd, "select count(*) from NOTASFISCAIS where MODELO = '65' and REPOSITORIO_ID is not null"), "0");
    EXPECT_EQ(nota(autorizada, "SITUACAO"), "0");
    semErros();
}

TEST_F(Emissao, AnEPECNoteIsStoredSignedAndItsEventRegistered) {
    const int id = teste::NotaDeVenda(bd, "55", 9530, 9201, {{"NF1", "UN", 1, 1, "10"}}, 50);
    Executar(bd, {"update NOTASFISCAIS set NFE_TIPO_EMISSAO = 4 where ID_NOTAFISCAL = " + std::to_string(id)});
    dialogs->ExpectInput("justificativa", std::string("Falha geral nos servidores da autorizadora"));
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    dialogs->ExpectMessage("136 - ", ui::mrOk);
    emitir(id);
    // Not sent for authorisation: the EPEC event alone, registered (136).
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 0);
    EXPECT_EQ(autoridade.Requisicoes("NFeRecepcaoEvento4"), 1);
    const std::string protocolo = nota(id, "NFE_PROTOCOLO_EPEC");
    ASSERT_EQ(protocolo.size(), 15u);
    EXPECT_FALSE(nota(id, "NFE_DATAHORA_EPEC").empty());
    const std::string evento = TDMRepositorioXML::LerXML(std::stoi(nota(id, "NFE_EPEC_XML_ID")), &bd);
    EXPECT_NE(evento.find("110140"), std::string::npos);
    EXPECT_NE(evento.find(protocolo), std::string::npos);
    // The note keeps its signed document in contingency, without a protocol.
    EXPECT_EQ(nota(id, "SITUACAO || coalesce(NFE_PROTOCOLO_AUTORIZACAO, '-')"), "4-");
    const std::string xml = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
    EXPECT_NE(xml.find("<tpEmis>4</tpEmis>"), std::string::npos);
    EXPECT_NE(xml.find("Falha geral nos servidores da autorizadora"), std::string::npos);
    EXPECT_NE(xml.find("<Signature"), std::string::npos);
    semErros();
}

TEST_F(Emissao, TheStopButtonEndsTheBatchAfterTheNoteInHand) {
    teste::EntrarEmContingenciaOffline(bd, *dm);
    const int a = teste::NotaDeVenda(bd, "65", 9531, 9202, {{"NF1", "UN", 1, 1, "100"}}, 41);
    const int b = teste::NotaDeVenda(bd, "65", 9532, 9202, {{"NF1", "UN", 1, 1, "50"}}, 42);
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'nfce.contingencia_offline'"});
    emitir(a);
    emitir(b);
    novoModulo();
    // The user presses stop while the first note is being saved.
    db::TDataSetNotifyEvent gravada = dm->TabelaPrincipal.AfterPost;
    int paradas = 0;
    dm->TabelaPrincipal.AfterPost = [gravada, &paradas](db::TDataSet& d) {
        if (gravada) gravada(d);
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* p = dynamic_cast<TFProgresso*>(ui::Screen().Forms(i))) {
                ASSERT_TRUE(p->btnParar->Visible());
                p->btnParar->Click();
                ++paradas;
            }
    };
    try {
        dm->TransmitirNFCeOffline();
        FAIL() << "the batch went on";
    } catch (const EProcessoInterrompido& e) {
        EXPECT_STREQ(e.what(), "Processo interrompido pelo usuário");
    }
    EXPECT_EQ(paradas, 1);
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 1);
    const bool primeira = !nota(a, "NFE_PROTOCOLO_AUTORIZACAO").empty();
    const bool segunda = !nota(b, "NFE_PROTOCOLO_AUTORIZACAO").empty();
    EXPECT_NE(primeira, segunda) << "the note in hand is settled, the next one is left";
    EXPECT_FALSE(db::InEditModes(dm->TabelaPrincipal.State()));
}

}  // namespace

namespace {

// The products and serial numbers of the note's items come from the rows
// of those items, among others of the register.
TEST_F(Emissao, AnItemWithASerialNumberCarriesItsVehicleData) {
    const int id = teste::NotaDeVenda(bd, "55", 9511, 9201, {{"NF1", "UN", 1, 2, "10"}, {"NF2", "UN", 1, 3, "5"}}, 1);
    const std::string n = std::to_string(id);
    Executar(bd, {"delete from SERIACAO where CODIGO in ('NF1', 'NF2')",
                  "delete from PRODUTO_VEICULO where CODIGO = 'NF1'",
                  "insert into PRODUTO_VEICULO (CODIGO, COR) values ('NF1', 'AZUL')",
                  "insert into SERIACAO (CODIGO, NUMERO_SERIE, CHASSI, RENAVAM) values ('NF1', 'S1', 'CHASSI1', 'R1')",
                  "insert into SERIACAO (CODIGO, NUMERO_SERIE, CHASSI, RENAVAM) values ('NF1', 'S2', 'CHASSI2', 'R2')",
                  "update ITENS_NOTAFISCAL set NUMERO_SERIE = 'S1' where ITEM = 1 and ID_NOTAFISCAL = " + n});
    teste::AbrirNota(*dm, id);
    dm->GerarNFe();
    TNFe& nfe = dm->NFE().NotasFiscais()[0].NFe();
    ASSERT_EQ(nfe.Det.Count(), 2);
    const std::string veiculo = nfe.Det[0].infAdProd;
    EXPECT_NE(veiculo.find("COD. RENAVAM: R1"), std::string::npos) << veiculo;
    EXPECT_NE(veiculo.find("CHASSI: CHASSI1"), std::string::npos) << veiculo;
    EXPECT_NE(veiculo.find("COR: AZUL"), std::string::npos) << veiculo;
    EXPECT_EQ(nfe.Det[1].infAdProd.find("CHASSI"), std::string::npos);
    // Without serial numbers on the items no serial row is taken.
    Executar(bd, {"update ITENS_NOTAFISCAL set NUMERO_SERIE = null where ID_NOTAFISCAL = " + n});
    teste::AbrirNota(*dm, id);
    dm->GerarNFe();
    EXPECT_EQ(dm->NFE().NotasFiscais()[0].NFe().Det[0].infAdProd.find("CHASSI"), std::string::npos);
    Executar(bd, {"delete from SERIACAO where CODIGO = 'NF1'", "delete from PRODUTO_VEICULO where CODIGO = 'NF1'"});
}

// Every item carries its own layout codes: items that differ in each (the
// origin, from the CST or the CSOSN, the ICMS bases' modes, the total
// indicator, the CSOSN) and an item like the first after them.
TEST_F(Emissao, EveryItemCarriesItsOwnCodes) {
    const int id = teste::NotaDeVenda(bd, "55", 9533, 9201, {{"NF1", "UN", 1, 1, "10"}, {"NF1", "UN", 1, 1, "10"}, {"NF1", "UN", 1, 1, "10"}}, 1);
    const std::string n = std::to_string(id);
    Executar(bd, {"update ITENS_NOTAFISCAL set ICMS_CST = '000', ICMS_MODALIDADE_BC = 3, ICMS_MODALIDADE_BC_ST = 4, "
                  "SOMAR_TOTAL = 1, CSOSN = 102, IPI_CST = '50', PIS_CST = '01', COFINS_CST = '01' "
                  "where ITEM in (1, 3) and ID_NOTAFISCAL = " + n,
                  "update ITENS_NOTAFISCAL set ICMS_CST = '260', ICMS_MODALIDADE_BC = 1, ICMS_MODALIDADE_BC_ST = 2, "
                  "SOMAR_TOTAL = 0, CSOSN = 2500, IPI_CST = '99', PIS_CST = '49', COFINS_CST = '06' "
                  "where ITEM = 2 and ID_NOTAFISCAL = " + n});
    bool ok = false;
    const struct {
        const char *orig, *modBC, *modBCST, *indTot, *CSOSN, *CST, *IPI, *PIS, *COFINS;
    } itens[] = {{"0", "3", "4", "1", "102", "00", "50", "01", "01"},
                 {"2", "1", "2", "0", "500", "60", "99", "49", "06"},
                 {"0", "3", "4", "1", "102", "00", "50", "01", "01"}};
    for (const char* crt : {"3", "1"}) {
        Executar(bd, {std::string("update NOTASFISCAIS set CRT = ") + crt + " where ID_NOTAFISCAL = " + n});
        teste::AbrirNota(*dm, id);
        dm->GerarNFe();
        TNFe& nfe = dm->NFE().NotasFiscais()[0].NFe();
        ASSERT_EQ(nfe.Det.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string("CRT ") + crt + ", item " + std::to_string(i + 1));
            const TICMS& icms = nfe.Det[i].Imposto.ICMS;
            EXPECT_EQ(icms.orig, StrParaOrigemMercadoria(ok, itens[i].orig));
            EXPECT_EQ(icms.modBC, StrParaDeterminacaoBaseIcms(ok, itens[i].modBC));
            EXPECT_EQ(icms.modBCST, StrParaDeterminacaoBaseIcmsST(ok, itens[i].modBCST));
            EXPECT_EQ(nfe.Det[i].Prod.IndTot, StrParaIndicadorTotal(ok, itens[i].indTot));
            if (std::string(crt) == "1") {
                EXPECT_EQ(icms.CSOSN, StrParaCSOSN(ok, itens[i].CSOSN));
            } else {
                EXPECT_EQ(icms.CST, StrParaCSTICMS(ok, itens[i].CST));
            }
            EXPECT_EQ(nfe.Det[i].Imposto.IPI.CST, StrParaCSTIPI(ok, itens[i].IPI));
            EXPECT_EQ(nfe.Det[i].Imposto.PIS.CST, StrParaCSTPIS(ok, itens[i].PIS));
            EXPECT_EQ(nfe.Det[i].Imposto.COFINS.CST, StrParaCSTCOFINS(ok, itens[i].COFINS));
        }
    }
    // More situations than the build keeps codes for, and one met again
    // after the others.
    const char* const pis[] = {"01", "02", "04", "05", "06", "02", "01"};
    const int sete = teste::NotaDeVenda(bd, "55", 9534, 9201, std::vector<teste::TItemVendaTeste>(7, {"NF1", "UN", 1, 1, "10"}), 2);
    for (int i = 0; i < 7; ++i)
        Executar(bd, {std::string("update ITENS_NOTAFISCAL set PIS_CST = '") + pis[i] + "' where ITEM = " +
                      std::to_string(i + 1) + " and ID_NOTAFISCAL = " + std::to_string(sete)});
    teste::AbrirNota(*dm, sete);
    dm->GerarNFe();
    TNFe& nfe = dm->NFE().NotasFiscais()[0].NFe();
    ASSERT_EQ(nfe.Det.Count(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(nfe.Det[i].Imposto.PIS.CST, StrParaCSTPIS(ok, pis[i])) << "item " << i + 1;
}

// An item of CST 03 (so much per unit: R$ 0,25 of PIS, R$ 1,20 of COFINS a
// unit) typed in the note's window goes to the NF-e as PISQtde/COFINSQtde,
// its quantity base and rate per unit with its amount the two multiplied,
// and the note's totals are its items'; the authorised document is valid by
// the official schema (xmllint) and kept as a sample.
TEST_F(Emissao, ACST03ItemGoesByItsQuantityAndRatePerUnit) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    const int id = teste::NotaDeVenda(bd, "55", 9535, 9201, {{"NF1", "CX", 12, 2, "120"}, {"NF2", "UN", 1, 10, "5"}}, 1);
    teste::AbrirNota(*dm, id);
    dm->Alterar();
    db::TDataSet& I = dm->TabelaDetalhe;
    I.First();
    I.Edit();
    I.FieldByName("PIS")->SetAsFloat(0.25);
    I.FieldByName("PIS_CST")->SetAsString("03");
    I.FieldByName("COFINS")->SetAsFloat(1.2);
    I.FieldByName("COFINS_CST")->SetAsString("03");
    I.Post();
    ASSERT_TRUE(dm->Gravar());
    const std::string n = std::to_string(id);
    const double quantidade = std::stod(Valor(bd, "select PIS_BASECALC from ITENS_NOTAFISCAL where ITEM = 1 and "
                                                  "ID_NOTAFISCAL = " + n));
    EXPECT_GT(quantidade, 0);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    conferirAutorizada(id, "55");
    const std::string xml = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
    rtl::teste::GuardarAmostra("nfe", "cst03-por-unidade-procNFe.xml", xml);
    auto dec = [](double v, int casas) {
        char b[40];
        std::snprintf(b, sizeof b, "%.*f", casas, v);
        return std::string(b);
    };
    const double pis = std::round(quantidade * 25) / 100, cofins = std::round(quantidade * 120) / 100;
    EXPECT_NE(xml.find("<PIS><PISQtde><CST>03</CST><qBCProd>" + dec(quantidade, 4) + "</qBCProd><vAliqProd>0.2500"
                       "</vAliqProd><vPIS>" + dec(pis, 2) + "</vPIS></PISQtde></PIS>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<COFINS><COFINSQtde><CST>03</CST><qBCProd>" + dec(quantidade, 4) + "</qBCProd><vAliqProd>"
                       "1.2000</vAliqProd><vCOFINS>" + dec(cofins, 2) + "</vCOFINS></COFINSQtde></COFINS>"),
              std::string::npos)
        << xml;
    // The note's totals add its items' amounts, the per-unit one among them.
    const double outrosPIS = std::stod(Valor(bd, "select coalesce(sum(VALOR_PIS), 0) from ITENS_NOTAFISCAL where ITEM <> 1 "
                                                 "and ID_NOTAFISCAL = " + n));
    const double outrosCOFINS = std::stod(Valor(bd, "select coalesce(sum(VALOR_COFINS), 0) from ITENS_NOTAFISCAL where "
                                                    "ITEM <> 1 and ID_NOTAFISCAL = " + n));
    const size_t total = xml.find("<ICMSTot>");
    ASSERT_NE(total, std::string::npos);
    EXPECT_NE(xml.find("<vPIS>" + dec(pis + outrosPIS, 2) + "</vPIS>", total), std::string::npos) << xml.substr(total);
    EXPECT_NE(xml.find("<vCOFINS>" + dec(cofins + outrosCOFINS, 2) + "</vCOFINS>", total), std::string::npos)
        << xml.substr(total);
    semErros();
}

// The products are read by the items' codes: every item carries its own
// product's data whatever the number of codes (three fill a list of four
// places), and after a note of another number of codes.
TEST_F(Emissao, EveryItemCarriesItsOwnProductsData) {
    Executar(bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, NCM, "
                  "PIS_CST, COFINS_CST) values ('NF3', 'FEIJAO', 901, 'UN', 9901, 0, '07133319', '01', '01') "
                  "matching (CODIGO)",
                  "update or insert into PRODUTO_COMBUSTIVEL (CODIGO, CODIGO_ANP, DESCRICAO_ANP) values "
                  "('NF1', '210203001', 'GLP') matching (CODIGO)",
                  "update or insert into PRODUTO_COMBUSTIVEL (CODIGO, CODIGO_ANP, DESCRICAO_ANP) values "
                  "('NF2', '320102001', 'GASOLINA') matching (CODIGO)",
                  "update or insert into PRODUTO_COMBUSTIVEL (CODIGO, CODIGO_ANP, DESCRICAO_ANP) values "
                  "('NF3', '820101001', 'DIESEL') matching (CODIGO)"});
    const int tres = teste::NotaDeVenda(
        bd, "55", 9531, 9201, {{"NF1", "UN", 1, 1, "10"}, {"NF2", "UN", 1, 1, "5"}, {"NF1", "UN", 1, 1, "10"}, {"NF2", "UN", 1, 1, "5"}}, 1);
    Executar(bd, {"update ITENS_NOTAFISCAL set COD_ITEM = 'NF3' where ITEM = 3 and ID_NOTAFISCAL = " + std::to_string(tres)});
    const int um = teste::NotaDeVenda(bd, "55", 9532, 9201, {{"NF2", "UN", 1, 2, "5"}}, 2);
    auto anp = [&](int id) {
        teste::AbrirNota(*dm, id);
        dm->GerarNFe();
        std::string r;
        TNFe& nfe = dm->NFE().NotasFiscais()[0].NFe();
        for (int i = 0; i < nfe.Det.Count(); ++i) r += (i ? " " : "") + std::to_string(nfe.Det[i].Prod.comb.cProdANP);
        return r;
    };
    EXPECT_EQ(anp(tres), "210203001 320102001 820101001 320102001");
    EXPECT_EQ(anp(um), "320102001");
    EXPECT_EQ(anp(tres), "210203001 320102001 820101001 320102001");
    Executar(bd, {"delete from PRODUTO_COMBUSTIVEL where CODIGO in ('NF1', 'NF2', 'NF3')",
                  "delete from ITENS_NOTAFISCAL where COD_ITEM = 'NF3'", "delete from PRODUTOS where CODIGO = 'NF3'"});
}

}  // namespace

namespace {

// The recipient's IE indicator follows what it has, whatever kind the note
// holds: "1" only with a registration, "2" exempt (no IE written), "9"
// otherwise, as a consumer with a CPF and no registration.
TEST_F(Emissao, TheRecipientsIEIndicatorFollowsItsRegistration) {
    const int id = teste::NotaDeVenda(bd, "55", 9513, 9201, {{"NF1", "UN", 1, 2, "10"}}, 1);
    const struct {
        const char* tipo;
        const char* ie;
        TpcnindIEDest indicador;
        const char* IE;
    } casos[] = {
        {"1", "'110042490114'", inContribuinte, "110042490114"},
        {"1", "null", inNaoContribuinte, ""},
        {"1", "'ISENTO'", inIsento, ""},
        {"null", "null", inNaoContribuinte, ""},
        {"2", "'110042490114'", inIsento, ""},
        {"9", "'110042490114'", inNaoContribuinte, "110042490114"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.ie);
        Executar(bd, {std::string("update NOTASFISCAIS set TIPO_IE_DESTINATARIO = ") + c.tipo +
                      ", IE_DESTINATARIO = " + c.ie + " where ID_NOTAFISCAL = " + std::to_string(id)});
        novoModulo();
        teste::AbrirNota(*dm, id);
        dm->GerarNFe();
        ASSERT_EQ(dm->NFE().NotasFiscais().Count(), 1);
        const TNFe& nfe = dm->NFE().NotasFiscais()[0].NFe();
        EXPECT_EQ(nfe.Dest.indIEDest, c.indicador);
        EXPECT_EQ(nfe.Dest.IE, c.IE);
    }
}

// The carrier group takes the note's own carrier, not a transporter added
// later as interested in the note.
TEST_F(Emissao, TheCarrierIsTheNotesOwnRow) {
    const int id = teste::NotaDeVenda(bd, "55", 9512, 9201, {{"NF1", "UN", 1, 2, "10"}}, 1);
    const std::string n = std::to_string(id);
    Executar(bd, {"delete from NF_TRANSPORTADOR where ID_NOTAFISCAL = " + n,
                  "insert into NF_TRANSPORTADOR (ID_NOTAFISCAL, ITEM, NOME, TIPO_ENVIO) values (" + n +
                      ", 1, 'INTERESSADA', 2)",
                  "insert into NF_TRANSPORTADOR (ID_NOTAFISCAL, ITEM, NOME, TIPO_ENVIO, PLACA_VEICULO) values (" + n +
                      ", 2, 'PROPRIA', 1, 'ABC1D23')"});
    teste::AbrirNota(*dm, id);
    dm->GerarNFe();
    TNFe& nfe = dm->NFE().NotasFiscais()[0].NFe();
    EXPECT_EQ(nfe.Transp.Transporta.xNome, "PROPRIA");
    EXPECT_EQ(nfe.Transp.veicTransp.placa, "ABC1D23");
    Executar(bd, {"delete from NF_TRANSPORTADOR where ITEM = 2 and ID_NOTAFISCAL = " + n});
    novoModulo();   // the carrier rows are read once per note and module
    teste::AbrirNota(*dm, id);
    dm->GerarNFe();
    EXPECT_EQ(dm->NFE().NotasFiscais()[0].NFe().Transp.Transporta.xNome, "") << "only an interested transporter";
}

}  // namespace

namespace {

// Rules of the document's groups on rows the sale did not fill: a payment
// without its kind, a reader listed twice, a consumer's street without its
// city; the screen's current item stays put.
TEST_F(Emissao, TheBuildOfRowsLeftPartlyEmpty) {
    const int id = teste::NotaDeVenda(bd, "55", 9513, 9201, {{"NF1", "UN", 1, 2, "10"}, {"NF2", "UN", 1, 3, "5"}}, 1);
    const std::string n = std::to_string(id);
    Executar(bd, {"update NF_PAGAMENTOS set TIPO_PAGAMENTO = null where ID_NOTAFISCAL = " + n,
                  "delete from AUTORIZADOS where CLIENTE = 9201",
                  "insert into AUTORIZADOS (CLIENTE, NUMORDEM, NOME, CPF_CNPJ, TIPO_AUTORIZACAO) values (9201, 1, "
                  "'CONTADOR', '529.982.247-25', 1)"});
    Configurar(bd, "parametros.autorizados_dfe", "52998224725");
    novoModulo();
    teste::AbrirNota(*dm, id);
    dm->TabelaDetalhe.First();
    dm->GerarNFe();
    TNFe& nfe = dm->NFE().NotasFiscais()[0].NFe();
    ASSERT_GE(nfe.pag.Count(), 1);
    EXPECT_EQ(nfe.pag[0].indPag, ipNenhum) << "not declared as cash";
    EXPECT_EQ(nfe.autXML.Count(), 1) << "one reader, listed twice";
    EXPECT_EQ(dm->TabelaDetalhe.RecNo(), 1) << "the current item stays";
    Executar(bd, {"delete from AUTORIZADOS where CLIENTE = 9201",
                  "delete from CONFIGURACAO where NOME = 'parametros.autorizados_dfe'"});

    const int c = teste::NotaDeVenda(bd, "65", 9514, 9202, {{"NF1", "UN", 1, 1, "10"}}, 41);
    Executar(bd, {"update NOTASFISCAIS set LOGRADOURO_DESTINATARIO = 'RUA A', MUNICIPIO_DESTINATARIO = null, "
                  "UF_DESTINATARIO = 'SP' where ID_NOTAFISCAL = " + std::to_string(c)});
    teste::AbrirNota(*dm, c);
    dm->GerarNFe();
    const TEndereco& ed = dm->NFE().NotasFiscais()[0].NFe().Dest.EnderDest;
    EXPECT_EQ(ed.cPais, 1058) << "a consumer's address is domestic";
    EXPECT_EQ(ed.UF, "SP");
    EXPECT_EQ(ed.cMun, 0);
}

// The note total takes each item's FUNRURAL by its formula, whatever value
// another road stored.
TEST_F(Emissao, TheNoteTotalTakesTheFunruralByItsFormula) {
    const int id = teste::NotaDeVenda(bd, "55", 9515, 9201, {{"NF1", "UN", 1, 2, "10"}, {"NF2", "UN", 1, 3, "5"}}, 1);
    Executar(bd, {"update ITENS_NOTAFISCAL set FUNRURAL = 2, VALOR_FUNRURAL = 999 where ITEM = 1 and ID_NOTAFISCAL = " +
                  std::to_string(id)});
    novoModulo();
    teste::AbrirNota(*dm, id);
    dm->Alterar();
    dm->RecalcularTotais();
    db::TDataSet& N = dm->TabelaPrincipal;
    EXPECT_EQ(N.FieldByName("VALOR_TOTAL_NOTA")->AsCurrency(),
              N.FieldByName("VALOR_TOTAL_PRODUTOS")->AsCurrency() - rtl::Currency::FromDouble(0.40));
    dm->Desistir();
}

}  // namespace

namespace {

// With "notasfiscais.tipo_field_valorunit" at "1" a unit price of five
// decimals typed in the note is stored whole, read back whole and sent whole
// in vUnCom and vUnTrib; the price stored before the column was widened keeps
// its four decimals.
TEST_F(Emissao, AUnitPriceOfFiveDecimalsIsKeptThroughTheNote) {
    Configurar(bd, "nfe.usar_modo_assincrono", "0", 1);
    Configurar(bd, "notasfiscais.tipo_field_valorunit", "1");
    struct TVoltarChave {
        db::TIBDatabase& bd;
        ~TVoltarChave() { Executar(bd, {"delete from CONFIGURACAO where NOME = 'notasfiscais.tipo_field_valorunit'"}); }
    } voltar{bd};
    novoModulo();
    const int id = teste::NotaDeVenda(bd, "55", 9514, 9201, {{"NF1", "UN", 1, 2, "10"}, {"NF2", "UN", 1, 3, "5"}}, 1);
    Executar(bd, {"update ITENS_NOTAFISCAL set VALOR_UNITARIO = 3.1234, VALOR_TOTAL = 9.37 where ITEM = 2 and ID_NOTAFISCAL = " +
                  std::to_string(id)});
    teste::AbrirNota(*dm, id);
    dm->Alterar();
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Edit();
    dm->TabelaDetalhe.FieldByName("VALOR_UNITARIO")->SetAsFloat(2.12345);
    dm->TabelaDetalhe.Post();
    // The payment typed to the edited total (no row follows a change beyond
    // rounding).
    dm->dstPagamentos.First();
    dm->dstPagamentos.Edit();
    dm->dstPagamentos.FieldByName("VALOR")->SetAsCurrency(dm->TabelaPrincipal.FieldByName("VALOR_TOTAL_NOTA")->AsCurrency());
    dm->dstPagamentos.Post();
    ASSERT_TRUE(dm->Gravar());
    novoModulo();
    teste::AbrirNota(*dm, id);
    dm->TabelaDetalhe.First();
    EXPECT_DOUBLE_EQ(dm->TabelaDetalhe.FieldByName("VALOR_UNITARIO")->AsFloat(), 2.12345) << "stored whole";
    dm->TabelaDetalhe.Next();
    EXPECT_DOUBLE_EQ(dm->TabelaDetalhe.FieldByName("VALOR_UNITARIO")->AsFloat(), 3.1234);
    dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
    emitir(id);
    conferirAutorizada(id, "55");
    const std::string xml = TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd);
    EXPECT_NE(xml.find("<vUnCom>2.1234500000</vUnCom>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<vUnTrib>2.1234500000</vUnTrib>"), std::string::npos);
    EXPECT_NE(xml.find("<vUnCom>3.1234000000</vUnCom>"), std::string::npos);
    // With the key at its default the price typed keeps four decimals.
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'notasfiscais.tipo_field_valorunit'"});
    novoModulo();
    const int outra = teste::NotaDeVenda(bd, "55", 9515, 9201, {{"NF1", "UN", 1, 2, "10"}}, 2);
    teste::AbrirNota(*dm, outra);
    dm->Alterar();
    dm->TabelaDetalhe.Edit();
    dm->TabelaDetalhe.FieldByName("VALOR_UNITARIO")->SetAsFloat(2.12345);
    dm->TabelaDetalhe.Post();
    EXPECT_DOUBLE_EQ(dm->TabelaDetalhe.FieldByName("VALOR_UNITARIO")->AsFloat(), 2.1235);
    dm->Desistir();
    semErros();
}

// An import item's customs entry as the purchase's declaration stored it:
// by air (4), on order (3), the acquirer's CNPJ and state; without the
// acquirer, or without the route, it is refused naming the field.
TEST_F(Emissao, TheCustomsEntryCarriesTheStoredRouteIntermediationAndAcquirer) {
    novoModulo();
    const int id = teste::NotaDeVenda(bd, "55", 9519, 9201, {{"NF1", "UN", 1, 2, "10"}}, 6);
    const std::string n = std::to_string(id);
    Executar(bd, {"update ITENS_NOTAFISCAL set CFOP = 3102 where ID_NOTAFISCAL = " + n,
                  "insert into COMPRAS (NUMPEDIDO, TIPO, TIPO_NOTA_FISCAL, FORNECEDOR, DATAENTRADA, ID_NOTAFISCAL) "
                  "values (9519, 'CP', 0, 9201, '2026-03-03', " + n + ")",
                  "insert into DOC_IMPORTACAO (NUMPEDIDO, NUMERO, DATA_DI, LOCAL_DESEMBARACO, UF_DESEMBARACO, "
                  "DATA_DESEMBARACO, VIA_TRANSPORTE, TIPO_INTERMEDIO, CNPJ_ADQUIRENTE, UF_TERCEIRO, COD_EXPORTADOR) "
                  "values (9519, '2612345678', '2026-03-02', 'GUARULHOS', 'SP', '2026-03-03', 4, 3, "
                  "'11444777000161', 'MG', 'EXP1')"});
    const auto gerar = [&] {
        teste::AbrirNota(*dm, id);
        dm->GerarNFe();
        return dm->NFE().NotasFiscais()[0].GerarXML();
    };
    const std::string xml = gerar();
    for (const char* e : {"<tpViaTransp>4</tpViaTransp>", "<tpIntermedio>3</tpIntermedio><CNPJ>11444777000161</CNPJ>"
                          "<UFTerceiro>MG</UFTerceiro>"})
        EXPECT_NE(xml.find(e), std::string::npos) << e << "\n" << xml;
    EXPECT_EQ(xml.find("<vAFRMM>"), std::string::npos) << "by air: no AFRMM";
    const struct {
        const char* mudanca;
        const char* erro;
    } recusas[] = {{"CNPJ_ADQUIRENTE = null",
                    "Informe o CNPJ do adquirente da declaração de importação 2612345678, por conta e ordem ou por "
                    "encomenda (aba \"Importação\" da compra)"},
                   {"VIA_TRANSPORTE = null",
                    "Informe a via de transporte da declaração de importação 2612345678 (aba \"Importação\" da compra)"}};
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.mudanca);
        Executar(bd, {std::string("update DOC_IMPORTACAO set ") + r.mudanca + " where NUMPEDIDO = 9519"});
        novoModulo();
        std::string erro;
        try {
            gerar();
        } catch (const rtl::Exception& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, r.erro);
    }
    Executar(bd, {"delete from COMPRAS where NUMPEDIDO = 9519"});
}

}  // namespace

namespace {

// The sum of the values of a tag inside each group of another in an XML
// text ("det" and "vFCP": the items' FCP).
double SomaDasTags(const std::string& xml, const std::string& grupo, const std::string& tag) {
    double soma = 0;
    const std::regex g("<" + grupo + "[ >][\\s\\S]*?</" + grupo + ">"), t("<" + tag + ">([0-9.]+)</" + tag + ">");
    for (auto i = std::sregex_iterator(xml.begin(), xml.end(), g); i != std::sregex_iterator(); ++i) {
        const std::string bloco = i->str();
        for (auto j = std::sregex_iterator(bloco.begin(), bloco.end(), t); j != std::sregex_iterator(); ++j)
            soma += std::stod((*j)[1].str());
    }
    return soma;
}

// The note totals' FCP against its items' in the XML the note writes. A sale
// to a consumer of Minas Gerais by the internet (destination-state items,
// FCP 2 % of the state's rule): each item's FCP is its destination's
// (vFCPUFDest), none of its own, and the totals say so: vFCP 0, vFCPUFDest
// the items'. The same sale in person (no destination values): the items'
// own FCP, which the header's vFCP adds up.
TEST_F(Emissao, TheTotalsFCPIsTheItemsFCPOfTheXML) {
    Configurar(bd, "notasfiscais.gerar_local_entrega_v_cf_nc_uf", "1", 1);
    struct TVoltarChave {
        db::TIBDatabase& bd;
        ~TVoltarChave() { Executar(bd, {"delete from CONFIGURACAO where NOME = 'notasfiscais.gerar_local_entrega_v_cf_nc_uf'"}); }
    } voltar{bd};
    const struct {
        int venda, numero, presenca;
        const char *vFCP, *vFCPUFDest;
    } casos[] = {{9516, 3, 2, "0.00", "3.00"}, {9517, 4, 1, "3.00", "0.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.presenca);
        teste::VendaTeste(bd, c.venda, 9202, {{"NF1", "UN", 1, 1, "100"}, {"NF1", "UN", 1, 1, "50"}});
        TDMNotaFiscal g(nullptr, &bd);
        const rtl::TDateTime hoje = rtl::Date();
        const int id = g.GerarNotaFiscal("55", "1", 0, 0, "", {std::to_string(c.venda)}, c.numero, 0, 0, c.presenca, 9,
                                         0, hoje, hoje, TDadosAdicionais{}, TOpcoesNotaFiscal{});
        EXPECT_EQ(Valor(bd, "select VALOR_FCP || ' ' || VALOR_FCP_UF_DEST from NOTASFISCAIS where ID_NOTAFISCAL = " +
                                std::to_string(id)),
                  std::string(c.vFCP) + " " + c.vFCPUFDest);
        novoModulo();
        teste::AbrirNota(*dm, id);
        dm->GerarNFe();
        const std::string xml = dm->NFE().NotasFiscais()[0].GerarXML();
        // The totals' FCP (vFCPUFDest written only when there is one).
        EXPECT_DOUBLE_EQ(SomaDasTags(xml, "ICMSTot", "vFCP"), std::stod(c.vFCP)) << xml;
        EXPECT_DOUBLE_EQ(SomaDasTags(xml, "ICMSTot", "vFCPUFDest"), std::stod(c.vFCPUFDest)) << xml;
        EXPECT_DOUBLE_EQ(SomaDasTags(xml, "det", "vFCP"), std::stod(c.vFCP)) << xml;
        EXPECT_DOUBLE_EQ(SomaDasTags(xml, "det", "vFCPUFDest"), std::stod(c.vFCPUFDest)) << xml;
    }
}

// An amount in reais, written with a decimal point (the XML's) or comma.
rtl::Currency Reais(const std::string& v) {
    return rtl::StrToCurr(v, v.find(',') == std::string::npos ? rtl::InvariantFormatSettings() : rtl::FormatSettings());
}

// The sum of a tag's amounts inside the groups of another in an XML text.
rtl::Currency SomaMoeda(const std::string& xml, const std::string& grupo, const std::string& tag) {
    rtl::Currency soma;
    const std::regex g("<" + grupo + "[ >][\\s\\S]*?</" + grupo + ">"), t("<" + tag + ">([0-9.]+)</" + tag + ">");
    for (auto i = std::sregex_iterator(xml.begin(), xml.end(), g); i != std::sregex_iterator(); ++i) {
        const std::string bloco = i->str();
        for (auto j = std::sregex_iterator(bloco.begin(), bloco.end(), t); j != std::sregex_iterator(); ++j)
            soma += Reais((*j)[1].str());
    }
    return soma;
}

// A sale saved through the sale's module (client, payment term 9901,
// seller 9902): its items, the sale's discount (in percent of its
// subtotal, to the cent), then its cash rows in order as the sale's total
// asks them (method 1 is cash; any other on the bank account 520). Its
// number.
struct TItemVendaNota {
    std::string produto;
    double quantidade;
    rtl::Currency unitario;
};
using TPagamentosVenda = std::vector<std::pair<int, rtl::Currency>>;
std::string GravarVenda(db::TIBDatabase& bd, int cliente, const std::vector<TItemVendaNota>& itens,
                        const std::function<TPagamentosVenda(rtl::Currency total)>& pagar, double desconto = 0) {
    auto* vendas = ui::New<TDMVendas>(nullptr, &bd);
    struct Liberar {
        TDMVendas* v;
        ~Liberar() { ui::Free(v); }
    } liberar{vendas};
    vendas->Novo();
    vendas->TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(cliente);
    vendas->TabelaPrincipal.FieldByName("PRAZO")->SetAsInteger(9901);
    vendas->TabelaPrincipal.FieldByName("FUNCIONARIO")->SetAsInteger(9902);
    for (const TItemVendaNota& i : itens) {
        vendas->TabelaDetalhe.Append();
        vendas->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(i.produto);
        vendas->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(i.quantidade);
        vendas->TabelaDetalhe.FieldByName("VALORUNIT")->SetAsCurrency(i.unitario);
        vendas->TabelaDetalhe.Post();
    }
    if (desconto != 0)
        vendas->TabelaPrincipal.FieldByName("VDESCONTO")
            ->SetAsCurrency(rtl::Currency::FromDouble(
                std::floor(vendas->TabelaPrincipal.FieldByName("SUBTOTAL")->AsCurrency().ToDouble() * desconto) / 100));
    for (const auto& [forma, valor] : pagar(vendas->TabelaPrincipal.FieldByName("VALORTOTAL")->AsCurrency())) {
        vendas->dstAVista.Append();
        vendas->dstAVista.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
        // The window asks an account for a bank's form alone.
        if (Valor(bd, "select TIPO_CONTA from FORMA_PAGAMENTO where CODIGO = " + std::to_string(forma)) == "B")
            vendas->dstAVista.FieldByName("CONTA")->SetAsInteger(520);
        vendas->dstAVista.FieldByName("VALOR_RECEBIDO")->SetAsCurrency(valor);
        vendas->dstAVista.Post();
    }
    if (!vendas->Gravar()) return {};
    return vendas->TabelaPrincipal.FieldByName("NUMERO")->AsString();
}

// A sale saved through the sale's module, paid by two methods, becomes an
// authorised NF-e whose payments less its change are its total, though the
// note's own computation moves the total a cent from the sale's: the
// reverse calculation of ST by margin and IPI (137,01 paid 100,00 in cash
// and the rest by deposit; the note totals 137,00), and a freight service
// spread over the items (a deposit, then cash handed above what was left,
// with change; the note totals a cent more); and a sale to a final
// consumer, whose note carries the IPI and no ST, its total the sale's. The
// cash row keeps what was handed and the change given; the deposit takes the
// difference.
// The products and the bank account of the sales of the notes below (NF3
// with ST by margin and IPI, FRT a freight service), and the seller 9902 as
// the user.
void ProdutosDasVendas(db::TIBDatabase& bd) {
    teste::ProdutoComSTEIPI(bd);
    Executar(bd, {
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, PVISTA) values "
        "('FRT', 'FRETE', 901, 'UN', 9901, 9, 10) matching (CODIGO)",
        "update or insert into SERVICO_ESPECIFICO (CODIGO, FRETE) values ('FRT', 1) matching (CODIGO)",
        "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, ANALITICA) values "
        "(520, 1, 'B', current_date, '88001', 'BANCO DA LOJA', 1, 0) matching (CODIGO)",
        "update FUNCIONARIOS set VENDEDOR = 'S', USUARIO = 'S' where CODIGO = 9902",
    });
    LimparUsuario(Usuario);
    Usuario.Codigo = 9902;
    Usuario.Nome = "ANA VENDEDORA";
    Usuario.Master = 1;
}

TEST_F(Emissao, ASalePaidTwoWaysBecomesAnNFeWhosePaymentsAreItsTotal) {
    ProdutosDasVendas(bd);
    struct Item {
        const char* produto;
        double quantidade;
        const char* unitario;
    };
    struct Caso {
        const char* nome;
        std::vector<Item> itens;
        const char* total;      // the sale's
        bool depositoPrimeiro;  // the deposit's row before the cash's
        const char* deposito;
        const char* dinheiro;   // handed
        const char* troco;
        const char* totalNota;
        const char* depositoNota;
        int destinacao = 1;   // 0 a final consumer, whose note carries no ST
        // "impostos.icms.st.consumidor_final": a final consumer's CST 10 goes
        // out as 00; off, it stays 10 with no ST charged.
        bool stConsumidorFinal = true;
    } casos[] = {
        {"ST and IPI", {{"NF3", 3, "45.67"}}, "137.01", false, "37.01", "100.00", "0.00", "137.00", "37.00"},
        {"freight service", {{"NF1", 1, "33.33"}, {"NF1", 2, "11.11"}, {"NF3", 1, "20.01"}, {"FRT", 1, "7.07"}},
         "82.63", true, "40.00", "50.00", "7.37", "82.64", "40.01"},
        // 137,01 ÷ 1,10 gives the product 124,55 and its IPI 12,46: the
        // sale's amount, as paid.
        {"ST and IPI to a final consumer", {{"NF3", 3, "45.67"}}, "137.01", false, "37.01", "100.00", "0.00", "137.01",
         "37.01", 0},
        {"ST and IPI to a final consumer, its CST kept", {{"NF3", 3, "45.67"}}, "137.01", false, "37.01", "100.00",
         "0.00", "137.01", "37.01", 0, false},
    };
    int numero = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<TItemVendaNota> itens;
        for (const Item& i : c.itens) itens.push_back({i.produto, i.quantidade, Reais(i.unitario)});
        TPagamentosVenda pagamentos{{1, Reais(c.dinheiro)}};
        pagamentos.insert(c.depositoPrimeiro ? pagamentos.begin() : pagamentos.end(), {9, Reais(c.deposito)});
        const std::string venda = GravarVenda(bd, 9201, itens, [&](rtl::Currency) { return pagamentos; });
        ASSERT_FALSE(venda.empty());
        ASSERT_EQ(Reais(Valor(bd, "select TOTALGERAL from VENDAS where NUMERO = " + venda)), Reais(c.total));
        ASSERT_EQ(Reais(Valor(bd, "select sum(VALOR_TROCO) from VENDA_AVISTA where NUMERO = " + venda)), Reais(c.troco));
        GravarConfiguracao("impostos.icms.st.consumidor_final", TipoConfigBooleano, c.stConsumidorFinal ? 1 : 0, &bd);
        TDMNotaFiscal g(nullptr, &bd);
        const rtl::TDateTime hoje = rtl::Date();
        const int id = g.GerarNotaFiscal("55", "1", 0, 0, "", {venda}, numero++, c.destinacao, 0, 1, 9, 0, hoje, hoje,
                                         TDadosAdicionais{}, TOpcoesNotaFiscal{});
        ASSERT_EQ(Reais(nota(id, "VALOR_TOTAL_NOTA")), Reais(c.totalNota)) << "the note's total moved from the sale's";
        novoModulo();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        emitir(id);
        conferirAutorizada(id, "55");
        const std::string xml = dm->GetXMLNota();
        const rtl::Currency vNF = SomaMoeda(xml, "ICMSTot", "vNF");
        EXPECT_EQ(vNF, Reais(c.totalNota));
        EXPECT_EQ(SomaMoeda(xml, "pag", "vPag") - SomaMoeda(xml, "pag", "vTroco"), vNF) << xml;
        EXPECT_NE(xml.find("<tPag>01</tPag><vPag>" + std::string(c.dinheiro) + "</vPag>"), std::string::npos)
            << "the cash as handed: " << xml;
        EXPECT_NE(xml.find("<tPag>16</tPag><vPag>" + std::string(c.depositoNota) + "</vPag>"), std::string::npos)
            << "the deposit takes the difference: " << xml;
        EXPECT_EQ(SomaMoeda(xml, "pag", "vTroco"), Reais(c.troco)) << xml;
        if (c.destinacao == 0) {
            EXPECT_EQ(SomaMoeda(xml, "ICMSTot", "vProd") + SomaMoeda(xml, "ICMSTot", "vIPI"), vNF)
                << "no ST on a final consumer's note: " << xml;
        }
        rtl::teste::GuardarAmostra("notas", std::string("nfe-dois-pagamentos-") +
                                                (c.depositoPrimeiro      ? "frete"
                                                 : c.destinacao          ? "st-ipi"
                                                 : c.stConsumidorFinal   ? "st-ipi-consumidor"
                                                                         : "st-ipi-consumidor-cst-10") +
                                                ".xml",
                                   xml);
        semErros();
    }
    Executar(bd, {"delete from CONFIGURACAO where NOME = 'impostos.icms.st.consumidor_final'"});
    LimparUsuario(Usuario);
}

// The first value of a tag in a piece of XML, as money (zero when absent).
rtl::Currency Moeda(const std::string& bloco, const std::string& tag) {
    std::smatch m;
    if (!std::regex_search(bloco, m, std::regex("<" + tag + ">([0-9.]+)</" + tag + ">"))) return {};
    return Reais(m[1].str());
}

// The groups of a tag in a piece of XML, whole.
std::vector<std::string> Grupos(const std::string& xml, const std::string& grupo) {
    std::vector<std::string> r;
    const std::regex g("<" + grupo + "[ >][\\s\\S]*?</" + grupo + ">");
    for (auto i = std::sregex_iterator(xml.begin(), xml.end(), g); i != std::sregex_iterator(); ++i) r.push_back(i->str());
    return r;
}

// A sale paid by debit card and cash, the cash handed above what was left
// (with change), and a sale paid by cash alone with change: each NF-e's
// payments less its change are its total, the card (tPag 04) declared as
// charged or, where the note's total moved a cent from the sale's (ST by
// margin and IPI, 137,01 of the sale, 137,00 of the note), taking the
// difference; the cash as handed beside a card, and alone the cash taking
// the cent with the change as given; valid against the schema.
TEST_F(Emissao, ASalePaidByCardAndCashWithChangeBecomesAnNFeOfItsTotal) {
    ProdutosDasVendas(bd);
    struct Caso {
        const char* nome;
        std::vector<TItemVendaNota> itens;
        TPagamentosVenda pagamentos;   // in order
        const char* pag;               // the note's detPag as "tPag:vPag" in tPag's order, then "troco:vTroco"
    } casos[] = {
        {"card then cash", {{"NF1", 3, Reais("20.79")}}, {{7, Reais("30.00")}, {1, Reais("50.00")}},
         "01:50.00 04:30.00 troco:17.63"},
        {"cash then card, ST and IPI", {{"NF3", 3, Reais("45.67")}}, {{1, Reais("100.00")}, {7, Reais("37.01")}},
         "01:100.00 04:37.00 troco:0.00"},
        // (the cent of the reverse calculation off the cash, the change as given)
        {"cash alone", {{"NF3", 3, Reais("45.67")}}, {{1, Reais("150.00")}}, "01:149.99 troco:12.99"},
    };
    int numero = 40;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string venda = GravarVenda(bd, 9201, c.itens, [&](rtl::Currency) { return c.pagamentos; });
        ASSERT_FALSE(venda.empty());
        TDMNotaFiscal g(nullptr, &bd);
        const rtl::TDateTime hoje = rtl::Date();
        const int id = g.GerarNotaFiscal("55", "1", 0, 0, "", {venda}, numero++, 1, 0, 1, 9, 0, hoje, hoje,
                                         TDadosAdicionais{}, TOpcoesNotaFiscal{});
        novoModulo();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        emitir(id);
        conferirAutorizada(id, "55");
        const std::string xml = dm->GetXMLNota();
        std::vector<std::string> pag;
        for (const std::string& d : Grupos(xml, "detPag")) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(d, m, std::regex("<tPag>([0-9]+)</tPag>"))) << d;
            std::smatch v;
            ASSERT_TRUE(std::regex_search(d, v, std::regex("<vPag>([0-9.]+)</vPag>"))) << d;
            pag.push_back(m[1].str() + ":" + v[1].str());
        }
        std::sort(pag.begin(), pag.end());
        std::smatch t;
        pag.push_back("troco:" +
                      (std::regex_search(xml, t, std::regex("<vTroco>([0-9.]+)</vTroco>")) ? t[1].str() : "0.00"));
        EXPECT_EQ(rtl::JoinStrings(pag, " "), c.pag) << xml;
        EXPECT_EQ(SomaMoeda(xml, "pag", "vPag") - SomaMoeda(xml, "pag", "vTroco"), SomaMoeda(xml, "ICMSTot", "vNF"))
            << xml;
        rtl::teste::GuardarAmostra("notas", "nfe-cartao-e-dinheiro-" + std::to_string(numero) + ".xml", xml);
        semErros();
    }
    LimparUsuario(Usuario);
}

// Generated sales paid two ways at awkward prices (unit prices of four
// decimals, sale discounts of odd percentages), with ST by margin and IPI,
// a freight service, and sales to a consumer of another state (DIFAL), each
// issued as an NF-e and held to references written from the rules'
// statements, read from its XML: the total is the items' products less
// their discounts plus ST, FCP-ST, IPI, freight, insurance and other
// expenses; a DIFAL item's share of the destination (all of it since 2019)
// is its base times the destination's internal rate less the interstate
// one, and its FCP the base times the destination's rate, each to the cent,
// halves up, the totals their sums; and the payments are the sale's rows,
// the difference between the note's total and what was kept taken by the
// last row that is not cash, the cash as handed and its change as given.
TEST_F(Emissao, GeneratedSalesPaidTwoWaysFollowTheRulesInTheirNFe) {
    ProdutosDasVendas(bd);
    std::mt19937 g(185);
    auto entre = [&](int de, int ate) { return de + static_cast<int>(g() % static_cast<unsigned>(ate - de + 1)); };
    using I = long long;
    auto centavos = [](rtl::Currency c) { return static_cast<I>(std::llround(c.ToDouble() * 100)); };
    auto reais = [](I c) { return rtl::Currency::FromDouble(static_cast<double>(c) / 100); };
    auto metade = [](I n, I d) { return (2 * n + d) / (2 * d); };   // n / d to the unit, halves up (n >= 0)
    int numero = 20, comDIFAL = 0;
    for (int caso = 0; caso < 8; ++caso) {
        const bool difal = caso % 2 == 1;
        SCOPED_TRACE("caso " + std::to_string(caso) + (difal ? " (DIFAL)" : ""));
        std::vector<TItemVendaNota> itens;
        for (int k = entre(1, 3); k > 0; --k) {
            const std::string unitario = std::to_string(entre(1, 99)) + "." + std::to_string(entre(1000, 9999));
            itens.push_back({difal || entre(0, 1) ? "NF1" : "NF3", static_cast<double>(entre(1, 7)), Reais(unitario)});
        }
        if (entre(0, 1)) itens.push_back({"FRT", 1, Reais(std::to_string(entre(1, 30)) + "." + std::to_string(entre(10, 99)))});
        const double desconto = entre(0, 1) ? entre(1, 199) / 10.0 : 0;   // 0,1 % to 19,9 % of the subtotal
        const bool depositoPrimeiro = entre(0, 1) == 1;
        const std::string venda = GravarVenda(bd, difal ? 9202 : 9201, itens, [&](rtl::Currency total) {
            const I t = centavos(total), deposito = entre(1, static_cast<int>(t - 1));
            const I dinheiro = (t - deposito + 499) / 500 * 500 + (entre(0, 1) ? 500 : 0);   // in notes of 5, change
            TPagamentosVenda p{{1, reais(dinheiro)}};
            p.insert(depositoPrimeiro ? p.begin() : p.end(), {9, reais(deposito)});
            return p;
        }, desconto);
        ASSERT_FALSE(venda.empty());
        TDMNotaFiscal gerar(nullptr, &bd);
        const rtl::TDateTime hoje = rtl::Date();
        // The consumer of another state buys through the internet, as a final consumer.
        const int id = gerar.GerarNotaFiscal("55", "1", 0, 0, "", {venda}, numero++, difal ? 0 : 1, 0, difal ? 2 : 1, 9,
                                             0, hoje, hoje, TDadosAdicionais{}, TOpcoesNotaFiscal{});
        novoModulo();
        dialogs->ExpectMessage("Confirma o envio?", ui::mrYes);
        emitir(id);
        conferirAutorizada(id, "55");
        const std::string xml = dm->GetXMLNota();
        rtl::teste::GuardarAmostra("notas", "nfe-dois-pagamentos-gerada-" + std::to_string(caso) + ".xml", xml);
        // The total from the items.
        I total = 0, ufDest = 0, fcpDest = 0;
        for (const std::string& det : Grupos(xml, "det")) {
            const std::string prod = Grupos(det, "prod").at(0), icms = Grupos(det, "ICMS").at(0);
            const std::vector<std::string> ipi = Grupos(det, "IPITrib");
            total += centavos(Moeda(prod, "vProd")) - centavos(Moeda(prod, "vDesc")) + centavos(Moeda(icms, "vICMSST")) +
                     centavos(Moeda(icms, "vFCPST")) + centavos(Moeda(prod, "vFrete")) + centavos(Moeda(prod, "vSeg")) +
                     centavos(Moeda(prod, "vOutro")) + (ipi.empty() ? 0 : centavos(Moeda(ipi[0], "vIPI")));
            const std::vector<std::string> dest = Grupos(det, "ICMSUFDest");
            EXPECT_EQ(dest.size(), difal ? 1u : 0u) << det;
            if (dest.empty()) continue;
            // NF1 to MG: 18 % inside, 12 % between the states, FCP 2 %, no reduction.
            const I base = centavos(Moeda(icms, "vBC"));
            EXPECT_EQ(centavos(Moeda(dest[0], "vBCUFDest")), base) << det;
            EXPECT_EQ(centavos(Moeda(dest[0], "vICMSUFDest")), metade(base * (18 - 12), 100)) << det;
            EXPECT_EQ(centavos(Moeda(dest[0], "vFCPUFDest")), metade(base * 2, 100)) << det;
            EXPECT_EQ(centavos(Moeda(dest[0], "vICMSUFRemet")), 0) << det;
            ufDest += metade(base * (18 - 12), 100);
            fcpDest += metade(base * 2, 100);
            ++comDIFAL;
        }
        const std::string tot = Grupos(xml, "ICMSTot").at(0);
        EXPECT_EQ(centavos(Moeda(tot, "vNF")), total) << xml;
        EXPECT_EQ(centavos(Moeda(tot, "vICMSUFDest")), ufDest) << xml;
        EXPECT_EQ(centavos(Moeda(tot, "vFCPUFDest")), fcpDest) << xml;
        // The payments by the rule, from the sale's rows as received.
        struct TLinha {
            std::string tPag;
            I valor, troco;
        };
        std::vector<TLinha> linhas;
        for (const std::string& l :
             rtl::SplitString(Valor(bd, "select list(FORMA_PAGAMENTO || ':' || cast(VALOR_RECEBIDO * 100 as bigint) || "
                                        "':' || cast(coalesce(VALOR_TROCO, 0) * 100 as bigint), ' ') from (select * "
                                        "from VENDA_AVISTA where NUMERO = " + venda + " order by ITEM)"),
                              " ")) {
            const auto c = rtl::SplitString(l, ":");
            ASSERT_EQ(c.size(), 3u) << l;
            linhas.push_back({c[0] == "1" ? "01" : "16", std::stoll(c[1]), std::stoll(c[2])});
        }
        I kept = 0;
        for (const TLinha& l : linhas) kept += l.valor - l.troco;
        const I resto = total - kept;
        bool tomado = false;
        for (auto l = linhas.rbegin(); l != linhas.rend() && !tomado; ++l)
            if (l->tPag != "01" && l->valor + resto - l->troco > 0) {
                l->valor += resto;
                tomado = true;
            }
        EXPECT_TRUE(tomado) << "the deposit takes the difference";
        std::vector<std::string> esperados, feitos;
        I troco = 0;
        for (const TLinha& l : linhas) {
            esperados.push_back(l.tPag + ":" + std::to_string(l.valor));
            troco += l.troco;
        }
        for (const std::string& d : Grupos(xml, "detPag")) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(d, m, std::regex("<tPag>([0-9]+)</tPag>"))) << d;
            feitos.push_back(m[1].str() + ":" + std::to_string(centavos(Moeda(d, "vPag"))));
        }
        std::sort(esperados.begin(), esperados.end());
        std::sort(feitos.begin(), feitos.end());
        EXPECT_EQ(feitos, esperados) << xml;
        EXPECT_EQ(centavos(SomaMoeda(xml, "pag", "vTroco")), troco) << xml;
        semErros();
    }
    EXPECT_GT(comDIFAL, 0);
    LimparUsuario(Usuario);
}

// The products of the freight notes: the insurance service beside the
// freight one, and goods whose names carry accents.
void ProdutosDoFrete(db::TIBDatabase& bd) {
    ProdutosDasVendas(bd);
    Executar(bd, {
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, PVISTA) values "
        "('SEG', 'SEGURO DA CARGA', 901, 'UN', 9901, 9, 10) matching (CODIGO)",
        "update or insert into SERVICO_ESPECIFICO (CODIGO, SEGURO) values ('SEG', 1) matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, NCM, PIS_CST, "
        "COFINS_CST) values ('AC1', 'AÇÚCAR CRISTAL 5KG', 901, 'UN', 9901, 0, '17019900', '01', '01') matching (CODIGO)",
        "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, TIPO, NCM, PIS_CST, "
        "COFINS_CST) values ('FP1', 'FARINHA PARA PANIFICAÇÃO 25KG', 901, 'UN', 9901, 0, '11010010', '01', '01') "
        "matching (CODIGO)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('AC1', 'SP', 9101) "
        "matching (PRODUTO, UF)",
        "update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('FP1', 'SP', 9101) "
        "matching (PRODUTO, UF)",
    });
}

// An authorised NF-e's freight and insurance against the rule's statement,
// read from its XML: each item's share of the freight (insurance) services
// is the services' amount times the item's value in the sale (produtos, in
// cents) over the value of the goods, to the cent; one item takes the cents that rounding leaves; the
// items add up to the total, which is the services' amount.
void ConferirRateio(const std::string& xml, const char* tag, long long especifico,
                    const std::vector<long long>& produtos) {
    SCOPED_TRACE(tag);
    auto centavos = [](const std::string& bloco, const std::string& t) {
        std::smatch m;
        if (!std::regex_search(bloco, m, std::regex("<" + t + ">([0-9]+)\\.([0-9]{2})</" + t + ">"))) return 0LL;
        return std::stoll(m[1].str()) * 100 + std::stoll(m[2].str());
    };
    std::vector<long long> partes;
    long long soma = 0, valor = 0;
    for (const std::string& det : Grupos(xml, "det")) {
        partes.push_back(centavos(Grupos(det, "prod").at(0), tag));
        soma += partes.back();
    }
    ASSERT_EQ(partes.size(), produtos.size()) << xml;
    for (long long p : produtos) valor += p;
    EXPECT_EQ(centavos(Grupos(xml, "ICMSTot").at(0), tag), especifico) << xml;
    EXPECT_EQ(soma, especifico) << "the items' shares add up to the services' amount: " << xml;
    int foraDoCentavo = 0;
    for (size_t i = 0; i < produtos.size(); ++i) {
        // especifico × produto ÷ valor to four places (halves to even), then
        // to the cent (halves up).
        const long long n = especifico * produtos[i] * 100, q = n / valor, r = n % valor;
        const long long quatro = 2 * r > valor || (2 * r == valor && q % 2 == 1) ? q + 1 : q;
        const long long exato = (quatro + 50) / 100;
        if (partes[i] != exato) ++foraDoCentavo;
        EXPECT_LE(std::llabs(partes[i] - exato), static_cast<long long>(produtos.size()) / 2 + 1) << xml;
    }
    EXPECT_LE(foraDoCentavo, 1) << "one item takes the cents of the rounding: " << xml;
}

// A sale of five goods of odd values with a freight service of 17,53 and an
// insurance one of 4,39, whose shares to the cent add up to 17,54 and 4,38,
// and a table of such sales drawn from a seed (five to eight goods, prices
// of up to four decimals, ST by margin and IPI among them, freight and
// insurance of any cents), each made into an NF-e: the items' freight and
// insurance add up to the note's, the authority authorises it and the
// schema holds it; the goods keep the accents of their names.
TEST_F(Emissao, TheFreightAndInsuranceSpreadOverTheItemsAddUpToTheNote) {
    ProdutosDoFrete(bd);
    struct TVenda {
        std::vector<TItemVendaNota> itens;
        long long frete, seguro;   // in cents
    };
    auto cents = [](long long c) { return rtl::Currency::FromDouble(static_cast<double>(c) / 100); };
    std::vector<TVenda> vendas{{{{"AC1", 1, Reais("53.00")},
                                 {"FP1", 1, Reais("4.65")},
                                 {"NF1", 1, Reais("89.70")},
                                 {"AC1", 1, Reais("63.45")},
                                 {"NF1", 2, Reais("70.15")}},
                                1753,
                                439}};
    std::mt19937 g(200);
    auto entre = [&](int de, int ate) { return de + static_cast<int>(g() % static_cast<unsigned>(ate - de + 1)); };
    static const char* const produtos[] = {"NF1", "AC1", "FP1", "NF3"};
    for (int k = 0; k < 6; ++k) {
        TVenda v;
        for (int n = entre(5, 8); n > 0; --n) {
            const int casas = entre(2, 4);
            std::string unitario = std::to_string(entre(1, 99)) + ".";
            for (int c = 0; c < casas; ++c) unitario += static_cast<char>('0' + entre(0, 9));
            v.itens.push_back({produtos[entre(0, 3)], static_cast<double>(entre(1, 7)), Reais(unitario)});
        }
        v.frete = entre(101, 9999);
        v.seguro = entre(1, 999);
        vendas.push_back(v);
    }
    int numero = 60;
    for (size_t k = 0; k < vendas.size(); ++k) {
        SCOPED_TRACE("venda " + std::to_string(k));
        TVenda& v = vendas[k];
        v.itens.push_back({"FRT", 1, cents(v.frete)});
        v.itens.push_back({"SEG", 1, cents(v.seguro)});
        const std::string venda = GravarVenda(bd, 9201, v.itens, [&](rtl::Currency total) {
            // Cash in notes of 5, the change given.
            const long long t = std::llround(total.ToDouble() * 100);
            return TPagamentosVenda{{1, cents((t + 499) / 500 * 500)}};
        });
        ASSERT_FALSE(venda.empty());
        const std::string xml = nfeAutorizada(venda, numero++);
        rtl::teste::GuardarAmostra("notas", "nfe-frete-seguro-" + std::to_string(k) + ".xml", xml);
        std::vector<long long> valores;
        for (const std::string& c :
             rtl::SplitString(Valor(bd, "select list(cast(VALORTOTAL * 100 as bigint), ' ') from (select VALORTOTAL "
                                        "from ITVENDA where NUMERO = " + venda + " and PRODUTO not in ('FRT', 'SEG') "
                                        "order by ITEM)"),
                              " "))
            valores.push_back(std::stoll(c));
        ConferirRateio(xml, "vFrete", v.frete, valores);
        ConferirRateio(xml, "vSeg", v.seguro, valores);
        if (k == 0) {
            EXPECT_NE(xml.find("<xProd>AÇÚCAR CRISTAL 5KG</xProd>"), std::string::npos) << xml;
            EXPECT_NE(xml.find("<xProd>FARINHA PARA PANIFICAÇÃO 25KG</xProd>"), std::string::npos) << xml;
        }
        semErros();
    }
    LimparUsuario(Usuario);
}

// The detPag rows of an NF-e in their order, "tPag:vPag", and its change.
std::string PagamentosDoXML(const std::string& xml) {
    std::string r;
    for (const std::string& d : Grupos(xml, "detPag")) {
        std::smatch t, v;
        std::regex_search(d, t, std::regex("<tPag>([0-9]+)</tPag>"));
        std::regex_search(d, v, std::regex("<vPag>([0-9.]+)</vPag>"));
        r += (r.empty() ? "" : " ") + t[1].str() + ":" + v[1].str();
    }
    std::smatch c;
    return r + " troco:" + (std::regex_search(xml, c, std::regex("<vTroco>([0-9.]+)</vTroco>")) ? c[1].str() : "0.00");
}

// A sale's payment rows as stored, by a query of the test's own: each row's
// method's NFC-e code and what it received, in the rows' order, and the
// change given.
std::string PagamentosDaVenda(db::TIBDatabase& bd, const std::string& venda) {
    return Valor(bd, "select list(trim(FP.TIPO_NFCE) || ':' || cast(VA.VALOR_RECEBIDO as numeric(18,2)), ' ') || "
                     "' troco:' || cast(sum(coalesce(VA.VALOR_TROCO, 0)) as numeric(18,2)) from (select * from "
                     "VENDA_AVISTA where NUMERO = " + venda + " order by ITEM) VA inner join FORMA_PAGAMENTO FP on "
                     "(FP.CODIGO = VA.FORMA_PAGAMENTO)");
}

// On a new database's payment methods, a sale paid in cash and by a cheque
// at sight (a method the window asks no account for, and the new database
// gives none), one paid by a cheque alone and one by a debit card on the
// bank's account, each made into an NF-e: its detPag rows are the sale's
// payment rows one by one, method and amount, and the authority authorises
// it.
TEST_F(Emissao, EveryPaymentRowOfTheSaleIsInItsNFe) {
    ProdutosDasVendas(bd);
    ASSERT_EQ(Valor(bd, "select coalesce(CONTA, 0) || ' ' || DESCRICAO from FORMA_PAGAMENTO where CODIGO = 2"),
              "0 CHEQUE À VISTA");

    const struct {
        const char* nome;
        TPagamentosVenda pagamentos;
    } casos[] = {
        {"cash and cheque", {{1, Reais("20.00")}, {2, Reais("50.89")}}},
        {"cheque alone", {{2, Reais("70.89")}}},
        {"debit card", {{7, Reais("70.89")}}},
    };
    int numero = 80;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string venda =
            GravarVenda(bd, 9201, {{"NF1", 1, Reais("70.89")}}, [&](rtl::Currency) { return c.pagamentos; });
        ASSERT_FALSE(venda.empty());
        const std::string xml = nfeAutorizada(venda, numero++);
        rtl::teste::GuardarAmostra("notas", "nfe-pagamentos-da-venda-" + std::to_string(numero) + ".xml", xml);
        EXPECT_EQ(PagamentosDoXML(xml), PagamentosDaVenda(bd, venda)) << xml;
        semErros();
    }
    LimparUsuario(Usuario);
}

// An NFC-e to a registered consumer whose address has a street and no
// district: the district goes as not given ("N/A"), the authority
// authorises it and the schema holds it.
TEST_F(Emissao, AnNFCeToAClientWithoutADistrict) {
    Executar(bd, {
        "update or insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9203, 'RUA DAS "
        "PALMEIRAS', '12', null, '01310-100', (select first 1 CODIGO from CIDADES where IBGE = 3550308)) matching (ID)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA, CPF_CNPJ, TIPO_IE, SITUACAO, ENDERECO) "
        "values (9203, 'MARIA SEM BAIRRO', 'F', '390.533.447-05', '9', 0, 9203) matching (CODIGO)",
        "update or insert into CLIENTES (CODIGO) values (9203) matching (CODIGO)",
    });
    const int id = teste::NotaDeVenda(bd, "65", 9540, 9203, {{"NF1", "UN", 1, 1, "10"}}, 45);
    emitir(id);
    conferirAutorizada(id, "65");
    const std::string xml = dm->GetXMLNota();
    rtl::teste::GuardarAmostra("notas", "nfce-cliente-sem-bairro.xml", xml);
    EXPECT_NE(xml.find("<xLgr>RUA DAS PALMEIRAS</xLgr><nro>12</nro><xBairro>N/A</xBairro>"), std::string::npos) << xml;
    semErros();
}

// A client's return of an authorised NF-e's sale paid in cash, made from
// the sale as the sale window does and saved in the entry's window, made
// into its note: the note refers to the sale's NF-e by itself, its item
// takes the tax of the product's exit rule (the product has no entry
// rule), the refund paid in cash is no duplicate, and the authority
// authorises it, the schema holding it.
TEST_F(Emissao, AClientsReturnRefersToItsSalesNFeWithTheExitRulesTaxAndNoDuplicate) {
    ProdutosDasVendas(bd);
    Executar(bd, {"update PARAMETROS set LANCCOMPAG = 'N' where EMPRESA = 1",
                  "delete from COMPRAS where TIPO = 'DV'"});
    ASSERT_EQ(Valor(bd, "select count(*) from PRODUTOS_TRIBUTACOES where PRODUTO = 'NF1' and TRIB_ENTRADA is not null"),
              "0");
    const std::string venda = GravarVenda(bd, 9201, {{"NF1", 3, Reais("20.00")}},
                                          [&](rtl::Currency) { return TPagamentosVenda{{1, Reais("60.00")}}; });
    ASSERT_FALSE(venda.empty());
    nfeAutorizada(venda, 90);
    const std::string chaveVenda = nota(ultima, "NFE_CHAVE");

    // The return, from the sale.
    teste::NovoMenuPrincipal([] {
        RegistrarTela("EntradasCompras1",
                      TTela{&typeid(ui::TForm), [](ui::TComponent*) -> ui::TCustomForm* { return nullptr; }, {}});
    });
    RegistrarCadastroModulo("EntradasCompras1", [&](TDMCadastro& c, bool) {
        c.TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(91);
        c.TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->SetAsString("9");   // the note's freight mode
        EXPECT_TRUE(c.Gravar()) << "saved as the user saves it";
    });
    {
        auto* vendas = ui::New<TDMVendas>(nullptr, &bd);
        ASSERT_TRUE(vendas->Localizar("NUMERO", venda));
        vendas->GerarDevolucao();
        ui::Free(vendas);
    }
    RegistrarCadastroModulo("EntradasCompras1", nullptr);
    LimparRegistrosMenu();
    const std::string entrada = Valor(bd, "select max(NUMPEDIDO) from COMPRAS where TIPO = 'DV'");
    ASSERT_FALSE(entrada.empty()) << "the return was saved";
    ASSERT_EQ(Valor(bd, "select count(*) || ' ' || min(TIPO) from PCCOMPRA where NUMPEDIDO = " + entrada), "1 0")
        << "the refund paid in cash";

    const std::string xml = nfeAutorizada(entrada, 92, 6);
    EXPECT_EQ(Valor(bd, "select count(*) from PARCELAS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(ultima)),
              "0")
        << "no duplicate for the refund paid";
    rtl::teste::GuardarAmostra("notas", "nfe-devolucao-de-venda.xml", xml);
    EXPECT_NE(xml.find("<finNFe>4</finNFe>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<NFref><refNFe>" + chaveVenda + "</refNFe></NFref>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<dup>"), std::string::npos) << xml;
    // The sale's 18 % on 60,00, as its own rule gives it.
    const std::string icms = Grupos(Grupos(xml, "det").at(0), "ICMS").at(0);
    EXPECT_NE(icms.find("<CST>00</CST>"), std::string::npos) << icms;
    EXPECT_NE(icms.find("<vBC>60.00</vBC><pICMS>18.0000</pICMS><vICMS>10.80</vICMS>"), std::string::npos) << icms;
    EXPECT_NE(Grupos(xml, "det").at(0).find("<CFOP>1202</CFOP>"), std::string::npos) << xml;
    semErros();
    LimparUsuario(Usuario);
}

}  // namespace

// The certificate and its authorities set once for the station, by one
// account of the programs' group at the fiscal page, serve the next account
// of the station: another cashier, whose own folders hold nothing, issues
// her NFC-e with them.
TEST_F(Emissao, ASecondAccountIssuesAnNFCeWithTheCertificateTheFirstSet) {
    const auto conta = segundaContaDaEstacao(pastas.raiz + "/ca.pem");
    novoModulo();
    const int id = teste::NotaDeVenda(bd, "65", 9590, 9202, {{"NF1", "UN", 1, 1, "100"}}, 90);
    emitir(id);
    conferirAutorizada(id, "65");
    semErros();
}
