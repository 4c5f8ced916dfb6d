// A service note as a user meets it in the note register opened through the
// menu: "Imprimir" asks, sends the DPS to the fake national service and
// records the NFS-e; the status query shows it; "Cancelar NF-e" asks the code
// and the justification and records the cancellation; the e-mail button
// mails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "business/invoices/windows/NotasFiscais.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "business/invoices/issuing/EmissaoNFSeTeste.h"
#include "common/MenuPrincipal.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "business/invoices/issuing/ServicosFiscaisParametros.h"
#include "registers/parameters/EnderecosNFSeDialog.h"
#include "registers/parameters/ParametrosDados.h"
#include "registers/parameters/UnitParametros.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

class RegistroNFSe : public TEmissaoNFSeTeste {
protected:
    void SetUp() override {
        TEmissaoNFSeTeste::SetUp();
        PrepararTelasNotas(bd);
    }
    void TearDown() override {
        EncerrarTelasNotas();
        TEmissaoNFSeTeste::TearDown();
    }
};

TEST_F(RegistroNFSe, PrintQueryCancelAndMailFromTheRegister) {
    id = notaServico(9711, 52);
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    TDMNotasFiscais& m = form->DMNotas();
    ApontarCidadeFalsa(m);
    ASSERT_TRUE(m.Localizar("ID_NOTAFISCAL", std::to_string(id)));

    // The DANFSe of the NFS-e just authorised comes up in its preview.
    bool previsto = false;
    dialogs->ExpectMessage("NFS-e gerada e pronta para o envio.", ui::mrYes)
        .ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) {
            previsto = true;
            f.SetModalResult(ui::mrCancel);
        });
    form->btnImprimir->Click();
    EXPECT_TRUE(previsto);
    EXPECT_EQ(nota(id, "MODELO"), "3E");
    EXPECT_EQ(nota(id, "NUMERO"), "77");
    EXPECT_EQ(nota(id, "NFE_CHAVE"), Chave);
    EXPECT_NE(dpsRecebida.find("<nDPS>52</nDPS>"), std::string::npos);

    dialogs->ExpectMessage("Número da NFSe: 77", ui::mrOk, ui::mtInformation);
    form->btnConsultar->Click();

    dialogs->ExpectInput("Informe os e-mails dos destinatários", std::string("compras@cliente.com.br"))
        .ExpectMessage("Confirma o envio?", ui::mrYes)
        .ExpectInput("Senha do SMTP", std::string("segredo"));
    form->btnEmail->Click();
    EXPECT_EQ(smtp.Recebidos().size(), 1u);

    rotaEvento();
    dialogs->ExpectInput("Informe o código de cancelamento:", std::string("2"))
        .ExpectInput("Justificativa para o cancelamento:", std::string("Servico nao prestado"))
        .ExpectMessage("Confirma o cancelamento da NFS-e", ui::mrYes);
    form->btnCancelarNFe->Click();
    EXPECT_EQ(nota(id, "SITUACAO"), "1");
    EXPECT_EQ(nota(id, "NFE_PROTOCOLO_CANCELAMENTO"), Chave + "101101001");
    ui::Free(form);
}

// Municipalities picked at random from the federal table: the company set in
// one issues its service note from the register through the national
// service, which the program's city table names for every municipality
// whose own provider it does not know.
TEST_F(RegistroNFSe, AnyMunicipalityIssuesThroughTheNationalService) {
    rtl::TStringList linhas;
    linhas.SetText(rtl::ReadFileBytes(std::string(QUARV_DATA_DIR) + "/referencia/municipios-ibge-siafi.csv"));
    const unsigned semente = std::random_device{}();
    SCOPED_TRACE("semente " + std::to_string(semente));
    std::mt19937 sorteio(semente);
    const nfse::TIniCidades tabela(nfse::TextoServicosNFSe());
    for (int vez = 0; vez < 3; ++vez) {
        std::string ibge;
        do
            ibge = rtl::SplitString(linhas[1 + int(sorteio() % unsigned(linhas.Count() - 1))], ",")[0];
        while (tabela.ReadString(ibge, "Provedor") != "PadraoNacional");
        SCOPED_TRACE("municipio " + ibge);
        Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = " + ibge +
                      ") where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)"});
        id = notaServico(9721 + vez, 61 + vez);
        TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
        ASSERT_NE(form, nullptr);
        TDMNotasFiscais& m = form->DMNotas();
        ApontarCidadeFalsa(m);
        EXPECT_EQ(m.NFSe().Configuracoes().Geral().CodigoMunicipio(), std::stoi(ibge));
        EXPECT_EQ(m.NFSe().Configuracoes().Geral().Provedor, nfse::proPadraoNacional);
        ASSERT_TRUE(m.Localizar("ID_NOTAFISCAL", std::to_string(id)));
        dialogs->ExpectMessage("NFS-e gerada e pronta para o envio.", ui::mrYes)
            .ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
        dpsRecebida.clear();
        form->btnImprimir->Click();
        EXPECT_EQ(nota(id, "MODELO"), "3E");
        EXPECT_EQ(nota(id, "NUMERO"), "77");
        EXPECT_NE(dpsRecebida.find("<cLocEmi>" + ibge + "</cLocEmi>"), std::string::npos) << dpsRecebida;
        EXPECT_NE(dpsRecebida.find("<nDPS>" + std::to_string(61 + vez) + "</nDPS>"), std::string::npos);
        ui::Free(form);
        // The main form of this round goes with it: the next opens its own.
        for (int i = ui::Screen().FormCount() - 1; i >= 0; --i)
            if (ui::Screen().Forms(i)->Name() == "FormPrincipal") ui::Free(ui::Screen().Forms(i));
    }
}

// The NFS-e the city authorised, imported from the register's menu into a
// database without it, comes back as the service note.
TEST_F(RegistroNFSe, AnNFSeFileImportsFromTheRegistersMenu) {
    id = notaServico(9712, 53);
    ASSERT_EQ(emitida(), "3E");
    const std::string arquivo = pastas.raiz + "/77-nfse.xml";
    rtl::WriteFileBytes(arquivo, TDMRepositorioXML::LerXML(std::stoi(nota(id, "REPOSITORIO_ID")), &bd));
    Executar(bd, {"delete from NOTASFISCAIS"});
    TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
    ASSERT_NE(form, nullptr);
    form->btnImportarXML->Click();
    EXPECT_EQ(form->MenuImportarXML->Items().Items(1)->Caption(),
              "Nota Fiscal de Serviços Eletrônica (NFS-e) - Padrão atual (PadraoNacional)...");
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {arquivo})
        .ExpectMessage("Importação concluída. 1 registros importados", ui::mrOk);
    form->MenuImportarXML->Items().Items(1)->Click();
    EXPECT_EQ(Valor(bd, "select MODELO || '/' || NUMERO from NOTASFISCAIS"), "3E/77");
    ui::Free(form);
}

// ---- The members of the shipped city table -------------------------------------------------

// Each member the program's own city table names, with the first city of
// its rows (its IBGE code and name): read from the table's text as it ships.
struct TCidadeDoMembro {
    std::string Ibge, Nome;
};
std::map<std::string, TCidadeDoMembro> MembrosDaTabela() {
    std::map<std::string, TCidadeDoMembro> r;
    rtl::TStringList linhas;
    linhas.SetText(std::string(nfse::TextoServicosNFSe()));
    std::string secao, nome;
    for (int i = 0; i < linhas.Count(); ++i) {
        std::string l = linhas[i];
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
        if (l.size() > 2 && l.front() == '[' && l.back() == ']') {
            secao = l.substr(1, l.size() - 2);
            nome.clear();
        } else if (l.rfind("Nome=", 0) == 0) {
            nome = l.substr(5);
        } else if (l.rfind("Provedor=", 0) == 0 && !secao.empty() &&
                   secao.find_first_not_of("0123456789") == std::string::npos && l.size() > 9) {
            r.emplace(l.substr(9), TCidadeDoMembro{secao, nome});
        }
    }
    return r;
}

// The text of the first element `nome` of the document ("" absent).
std::string Texto(const std::string& doc, const std::string& nome, size_t desde = 0) {
    for (size_t a = doc.find("<" + nome, desde); a != std::string::npos; a = doc.find("<" + nome, a + 1)) {
        const char c = doc[a + 1 + nome.size()];
        if (c != '>' && c != ' ') continue;
        const size_t dentro = doc.find('>', a) + 1;
        const size_t b = doc.find("</" + nome + ">", dentro);
        return b == std::string::npos ? std::string() : doc.substr(dentro, b - dentro);
    }
    return {};
}

const std::string NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
const std::string AssinaturaDaCidade =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
    "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#nfse\"><DigestMethod "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AAAA</DigestValue></Reference></SignedInfo>"
    "<SignatureValue>AAAA</SignatureValue></Signature>";

// A city of an ABRASF 2.01 member taking the batch at once
// (EnviarLoteRpsSincronoEnvio), written from the member's shipped schema
// alone: the message is held to the schema (xmllint) before anything else,
// and the answer too before it goes. Taking it, the city gives NFS-e 700
// of the RPS, its declaration the one the RPS carried; refusing, its
// message list (E160).
struct TCidadeABRASF2 {
    std::string Membro;           // (its samples' names)
    std::string Esquema;          // the schema file, as shipped
    // The answer as the document itself in the SOAP body (the member's
    // document/literal service), not as the text of its outputXML.
    bool Cru = false;
    // The answer as the text of the operation's result (the member's
    // service of operations named by the action).
    bool Resultado = false;
    bool Recusar = false;
    std::vector<std::string> Falhas;   // what the city found wrong
    std::vector<std::string> Mensagens;

    net::teste::TRespostaTeste Responder(const nfse::teste::TRequisicaoTeste& q) {
        using nfse::teste::TServidorCidade;
        const std::string corpo = nfse::teste::DesescaparXml(q.Corpo);
        const std::string raiz = "EnviarLoteRpsSincronoEnvio";
        const size_t a = corpo.find("<" + raiz), b = corpo.find("</" + raiz + ">");
        if (a == std::string::npos || b == std::string::npos) {
            Falhas.push_back("no " + raiz + ": " + corpo.substr(0, 400));
            return TServidorCidade::FalhaSoap11("soap:Client", "Mensagem desconhecida");
        }
        const std::string mensagem = corpo.substr(a, b + raiz.size() + 3 - a);
        Mensagens.push_back(mensagem);
        const std::string nome = std::to_string(Mensagens.size());
        if (!Valido(mensagem, "mensagem-" + nome + ".xml"))
            return TServidorCidade::FalhaSoap11("soap:Client", "Mensagem fora do leiaute");
        std::string resposta;
        if (Recusar) {
            resposta = "<EnviarLoteRpsSincronoResposta xmlns=\"" + NsAbrasf + "\"><NumeroLote>" +
                       Texto(mensagem, "NumeroLote") +
                       "</NumeroLote><ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>"
                       "Inscricao municipal do prestador nao encontrada</Mensagem><Correcao>Informe a inscricao "
                       "do cadastro da prefeitura</Correcao></MensagemRetorno></ListaMensagemRetorno>"
                       "</EnviarLoteRpsSincronoResposta>";
        } else {
            // (the RPS holds an element Rps of its own: the list's whole one)
            const std::string lista = Texto(mensagem, "ListaRps");
            const size_t abre = lista.find('>', lista.find("<Rps")) + 1, fecha = lista.rfind("</Rps>");
            const std::string rps = lista.substr(abre, fecha - abre);
            const std::string inf = Texto(rps, "InfDeclaracaoPrestacaoServico");
            const std::string valor = Texto(inf, "ValorServicos");
            const std::string data = Texto(Texto(inf, "Rps"), "DataEmissao");
            const std::string prestador = Texto(inf, "Prestador");
            resposta =
                "<EnviarLoteRpsSincronoResposta xmlns=\"" + NsAbrasf + "\"><NumeroLote>" +
                Texto(mensagem, "NumeroLote") + "</NumeroLote><DataRecebimento>" + data +
                "T10:31:00</DataRecebimento><Protocolo>PV700</Protocolo><ListaNfse><CompNfse><Nfse versao=\"2.01\">"
                "<InfNfse Id=\"nfse\"><Numero>700</Numero><CodigoVerificacao>CV700</CodigoVerificacao><DataEmissao>" +
                data + "T10:31:00</DataEmissao><ValoresNfse><BaseCalculo>" + valor + "</BaseCalculo><ValorLiquidoNfse>" +
                valor + "</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador>" + prestador +
                "</IdentificacaoPrestador><RazaoSocial>EMPRESA</RazaoSocial><Endereco><Endereco>RUA</Endereco>"
                "<Numero>1</Numero><Bairro>CENTRO</Bairro><CodigoMunicipio>" + Texto(inf, "MunicipioIncidencia") +
                "</CodigoMunicipio><Cep>76801000</Cep></Endereco></PrestadorServico><OrgaoGerador><CodigoMunicipio>" +
                Texto(inf, "MunicipioIncidencia") + "</CodigoMunicipio><Uf>RO</Uf></OrgaoGerador>"
                "<DeclaracaoPrestacaoServico>" + rps + "</DeclaracaoPrestacaoServico></InfNfse>" +
                AssinaturaDaCidade + "</Nfse></CompNfse></ListaNfse></EnviarLoteRpsSincronoResposta>";
        }
        if (!Valido(resposta, "resposta-" + nome + ".xml"))
            return TServidorCidade::FalhaSoap11("soap:Server", "Resposta fora do leiaute");
        if (Cru) return TServidorCidade::Soap11(resposta);
        if (Resultado) {
            // (the operation named by the request's action, its result the answer's text)
            std::string acao = TServidorCidade::AcaoDe(q);
            acao = acao.substr(acao.rfind('/') + 1);
            return TServidorCidade::Soap11("<" + acao + "Response xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><" + acao +
                                           "Result>" + xml::EscapeText(resposta) + "</" + acao + "Result></" + acao +
                                           "Response>");
        }
        return TServidorCidade::Soap11("<EnviarLoteRpsSincronoResponse xmlns=\"http://nfse.abrasf.org.br\">"
                                       "<outputXML>" + xml::EscapeText(resposta) +
                                       "</outputXML></EnviarLoteRpsSincronoResponse>");
    }
    bool Valido(const std::string& doc, const std::string& nome) {
        const std::string arquivo = rtl::teste::GuardarAmostra("nfse/membros", Membro + "-" + nome, doc);
        if (nfse::teste::XmlValidoNoSchema(arquivo, std::string(QUARV_DATA_DIR) + "/schemas/nfse/" + Esquema))
            return true;
        Falhas.push_back(nome + " fora de " + Esquema + " (" + arquivo + ")");
        return false;
    }
};

// How each member of the shipped table is held to its city: by a note of
// this register sent to its fake here (its shipped schema), by a test of
// the installed program through its windows (apps/), or not yet.
enum class TComo { Aqui, NoPrograma, AindaNao };
struct TMembroCoberto {
    const char* Membro;
    TComo Como;
    const char* Onde;   // Aqui: the schema as shipped; NoPrograma: the test of apps/
    const char* Instalada = "";   // Aqui: its folder among the installation's schemas
};
const TMembroCoberto Cobertura[] = {
    {"PadraoNacional", TComo::Aqui, "nfse-nacional/v1.00/DPS_v1.00.xsd", "PadraoNacional/1.00"},
    {"ISSPortoVelho", TComo::Aqui, "ISSPortoVelho/2.00/nfse_v201.xsd", "ISSPortoVelho/2.00"},
    {"Fiorilli", TComo::Aqui, "Fiorilli/2.01/nfse_v201.xsd", "Fiorilli/2.00"},
    // (their layouts are ABRASF's, of the row's data version)
    {"ISSVitoria", TComo::Aqui, "ABRASF/2.01/nfse_v201.xsd", "ABRASF/2.01"},
    {"SisPMJP", TComo::Aqui, "ABRASF/2.02/nfse_v202.xsd", "ABRASF/2.02"},
    {"BHISS", TComo::NoPrograma, "nfse_belo_horizonte_test.sh"},
    {"ISSSaoPaulo", TComo::NoPrograma, "nfse_saopaulo_test.sh"},
    {"ISSCamacari", TComo::NoPrograma, "nfse_camacari_test.sh"},
    {"ISSJoinville", TComo::NoPrograma, "pastas_usuario_test.sh"},
    // Not yet sent whole from the register to a fake of their own: their
    // fakes are still to be written, from the schemas shipped for some of
    // them (the ABRASF 1.00 members', Curitiba's) and from their layouts for
    // the others (Cruzeiro do Sul's Betha row is of the 1.00 layout, whose
    // schema is not shipped: the 2.02 one alone is).
    {"Betha", TComo::AindaNao, ""},          {"Contass", TComo::AindaNao, ""},
    {"Governa", TComo::AindaNao, ""},        {"ISSBarueri", TComo::AindaNao, ""},
    {"ISSCambe", TComo::AindaNao, ""},       {"ISSCampinas", TComo::AindaNao, ""},
    {"ISSCuritiba", TComo::AindaNao, ""},    {"ISSFortaleza", TComo::AindaNao, ""},
    {"ISSGoiania", TComo::AindaNao, ""},     {"ISSLencois", TComo::AindaNao, ""},
    {"ISSNatal", TComo::AindaNao, ""},       {"ISSRecife", TComo::AindaNao, ""},
    {"ISSRio", TComo::AindaNao, ""},         {"ISSSJP", TComo::AindaNao, ""},
    {"ISSSalvador", TComo::AindaNao, ""},
    {"Kalana", TComo::AindaNao, ""},         {"Lexsom", TComo::AindaNao, ""},
    {"NFEletronica", TComo::AindaNao, ""},
};

// For each member the shipped city table names (the table read, not a
// list), a shop in that member's first city issues the note of a sale from
// the note register opened through the menu ("Imprimir"), the member's user
// and password typed in Parâmetros' NFS-e page and its city's address in
// its "Endereços...": the note is sent
// whole to a fake of the member written from its shipped schema, which
// holds the message to it, takes it once (the note becomes the city's
// NFS-e) and refuses it once (its message shown, the note left an RPS).
TEST_F(RegistroNFSe, EachMemberOfTheShippedTableIssuesFromTheRegister) {
    const std::map<std::string, TCidadeDoMembro> membros = MembrosDaTabela();
    ASSERT_GT(membros.size(), 20u);
    std::map<std::string, const TMembroCoberto*> cobertos;
    for (const TMembroCoberto& c : Cobertura) {
        cobertos[c.Membro] = &c;
        EXPECT_TRUE(membros.count(c.Membro)) << c.Membro << " is no member of the shipped table";
    }
    const std::string cidadeDaEmpresa =
        Valor(bd, "select CIDADE from ENDERECOS where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)");
    int venda = 9731;
    for (const auto& [membro, cidadeDoMembro] : membros) {
        SCOPED_TRACE(membro + " in " + cidadeDoMembro.Nome + " (" + cidadeDoMembro.Ibge + ")");
        const auto coberto = cobertos.find(membro);
        ASSERT_NE(coberto, cobertos.end()) << "a member of the shipped table no test sends a note to";
        const TMembroCoberto& c = *coberto->second;
        if (c.Como == TComo::AindaNao) continue;
        if (c.Como == TComo::NoPrograma) {
            const std::string roteiro = rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + "/apps/" + c.Onde);
            EXPECT_NE(roteiro.find(cidadeDoMembro.Nome), std::string::npos) << c.Onde;
            continue;
        }
        // The company in the member's city; the city's service at the fake.
        const std::string& ibge = cidadeDoMembro.Ibge;
        Executar(bd, {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = " + ibge +
                      ") where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)"});
        const bool nacional = membro == "PadraoNacional";
        TCidadeABRASF2 abrasf;
        abrasf.Membro = membro;
        abrasf.Esquema = c.Onde;
        abrasf.Cru = membro == "Fiorilli";
        abrasf.Resultado = membro == "ISSVitoria";
        std::vector<std::string> dpsInvalidas;
        bool recusar = false;
        if (nacional) {
            cidade.Rota("POST", "/SefinNacional/nfse", [&](const TRequisicaoTeste& q) {
                dpsRecebida = TPacote::Desempacotar(json::ParseJSON(q.Corpo).AsObject().GetString("dpsXmlGZipB64"));
                const std::string arquivo = rtl::teste::GuardarAmostra("nfse/membros", "PadraoNacional-dps.xml", dpsRecebida);
                if (!nfse::teste::XmlValidoNoSchema(arquivo, pastas.raiz + "/Schemas/PadraoNacional/1.00/DPS_v1.00.xsd"))
                    dpsInvalidas.push_back(arquivo);
                if (recusar)
                    return TServidorCidade::Json(
                        "{\"tipoAmbiente\":2,\"erros\":[{\"codigo\":\"E0160\",\"descricao\":\"Inscricao municipal "
                        "do prestador nao encontrada\"}]}", 400);
                return TServidorCidade::Json("{\"tipoAmbiente\":2,\"chaveAcesso\":\"" + chaveNFSe +
                                                 "\",\"nfseXmlGZipB64\":\"" + TPacote::Empacotar(nfseAutorizada()) + "\"}",
                                             201);
            });
        } else {
            // The member's schemas where the installation puts them.
            std::filesystem::create_directories(pastas.raiz + "/Schemas/" + c.Instalada);
            std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/" +
                                      std::string(c.Onde).substr(0, std::string(c.Onde).rfind('/')),
                                  pastas.raiz + "/Schemas/" + c.Instalada,
                                  std::filesystem::copy_options::overwrite_existing |
                                      std::filesystem::copy_options::recursive);
            // The member's user and password on the NFS-e page of Parâmetros,
            // the city's address and namespace typed in its "Endereços...".
            TServicosFiscaisParametros servicos(&bd);
            RegistrarServicosFiscaisParametros(&servicos);
            auto* dmp = ui::New<TDMParametros>(nullptr, &bd);
            auto* parametros = ui::New<TFormParametros>(nullptr, dmp, false);
            parametros->SetFecharAoGravar(false);
            parametros->Show();
            parametros->PCEdicao->SetActivePageIndex(7);
            parametros->pcFiscal->SetActivePageIndex(2);
            for (const auto& [opcao, valor] : {std::pair{"nfse.usuario_ws", "loja"}, std::pair{"nfse.senha_ws", "senha-1"}}) {
                auto* edit = dynamic_cast<ui::TEdit*>(parametros->ControleOpcao(opcao));
                ASSERT_NE(edit, nullptr) << opcao;
                edit->SetText("");
                ui::TypeText(edit, valor);
            }
            dialogs->ExpectModal("dlgEnderecosNFSe", [&](ui::TCustomForm& f) {
                auto& d = static_cast<TdlgEnderecosNFSe&>(f);
                for (ui::TEdit* e : {d.edtProducao, d.edtHomologacao}) {
                    e->SetText("");
                    ui::TypeText(e, cidade.Url("/membro"));
                }
                if (d.edtNameSpace->Enabled() && d.edtNameSpace->Text().empty())
                    ui::TypeText(d.edtNameSpace, "http://nfse.abrasf.org.br");
                d.btnOk->Click();
            });
            parametros->btnEnderecosNFSe->Click();
            EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
            parametros->BtGravar->Click();
            ui::Free(parametros);
            ui::Free(dmp);
            RegistrarServicosFiscaisParametros(nullptr);
            cidade.Rota("POST", "/membro", [&](const TRequisicaoTeste& q) { return abrasf.Responder(q); });
        }
        for (const bool recusada : {false, true}) {
            SCOPED_TRACE(recusada ? "refused" : "taken");
            recusar = abrasf.Recusar = recusada;
            id = notaServico(venda++, 81);
            TFormNotasFiscais* form = AbrirTelaNotasPeloMenu<TFormNotasFiscais>("NotasFiscais1");
            ASSERT_NE(form, nullptr);
            TDMNotasFiscais& m = form->DMNotas();
            ApontarCidadeFalsa(m);
            EXPECT_EQ(m.NFSe().Configuracoes().Geral().xProvedor(), nacional ? "PadraoNacional" : membro);
            ASSERT_TRUE(m.Localizar("ID_NOTAFISCAL", std::to_string(id)));
            dialogs->ExpectMessage("NFS-e gerada e pronta para o envio.", ui::mrYes);
            if (recusada)
                dialogs->ExpectMessage("Inscricao municipal do prestador nao encontrada", ui::mrOk);
            else
                dialogs->ExpectModal("FormVisualizaRelatorio", [&](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
            const size_t antes = nacional ? 0 : abrasf.Mensagens.size();
            dpsRecebida.clear();
            form->btnImprimir->Click();
            EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
            if (nacional)
                EXPECT_FALSE(dpsRecebida.empty()) << "nothing reached the national service";
            else
                EXPECT_EQ(abrasf.Mensagens.size(), antes + 1) << "the note did not reach the city";
            EXPECT_EQ(nota(id, "MODELO"), "3E");
            EXPECT_EQ(nota(id, "NUMERO"), recusada ? "81" : nacional ? numeroNFSe : "700");
            if (!recusada && !nacional) {
                EXPECT_EQ(nota(id, "NFSE_PROVEDOR"), membro);
            }
            ui::Free(form);
            for (int i = ui::Screen().FormCount() - 1; i >= 0; --i)
                if (ui::Screen().Forms(i)->Name() == "FormPrincipal") ui::Free(ui::Screen().Forms(i));
            Executar(bd, {"delete from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)});
        }
        EXPECT_EQ(abrasf.Falhas, std::vector<std::string>{});
        EXPECT_EQ(dpsInvalidas, std::vector<std::string>{});
        if (nacional) rotaEmissao();   // (the route above held this round's own)
    }
    // The company back where the other tests of the database have it.
    Executar(bd, {"delete from CONFIGURACAO where NOME in ('nfse.usuario_ws', 'nfse.senha_ws')",
                  "update ENDERECOS set CIDADE = " + cidadeDaEmpresa +
                      " where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)"});
}

}  // namespace
