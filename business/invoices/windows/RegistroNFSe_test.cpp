// A service note as a user meets it in the note register opened through the
// menu: "Imprimir" asks, sends the DPS to the fake national service and
// records the NFS-e; the status query shows it; "Cancelar NF-e" asks the code
// and the justification and records the cancellation; the e-mail button
// mails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <regex>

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

// The text of the first element `nome` of the document whatever its prefix
// ("" absent), and the document without its elements' prefixes.
std::string TextoLocal(const std::string& doc, const std::string& nome) {
    const std::regex abre("<([A-Za-z0-9_]+:)?" + nome + "[ >/]");
    std::smatch m;
    if (!std::regex_search(doc, m, abre)) return {};
    const size_t a = size_t(m.position(0));
    if (doc[doc.find('>', a) - 1] == '/') return {};
    const size_t dentro = doc.find('>', a) + 1;
    const std::string fecha = "</" + m[1].str() + nome + ">";
    const size_t b = doc.find(fecha, dentro);
    return b == std::string::npos ? std::string() : doc.substr(dentro, b - dentro);
}
std::string SemPrefixos(const std::string& doc) {
    return std::regex_replace(doc, std::regex("<(/?)[A-Za-z0-9_]+:"), "<$1");
}

// A city of an ABRASF 1.00 member, written from the layout's shipped schema
// alone: the batch (EnviarLoteRpsEnvio) is taken with protocol P700 or
// refused (E160); its situation is "4" (processed); its query gives NFS-e
// 700 of the batch's RPS. Each message is held to the schema before it is
// answered, and each answer before it goes; the member's namespace is put
// as the schema's own for the check (the shipped copy declares another).
struct TCidadeABRASF1 {
    std::string Membro, Esquema;
    // The namespace the member's messages carry.
    std::string NsMembro;
    // The element of the service's answer holding the answer's text, "*"
    // standing for the operation's name ("*Result"); none: the answer
    // itself in the SOAP body.
    std::string Retorno = "outputXML";
    // The answer there as text, as an element, or that element of the
    // answer's type (holding the answer's own elements).
    enum TForma { Texto, Elemento, Tipo } Forma = Texto;
    // The member's key, held in each message's own element (its layout's
    // wrapper); NsMembro is then the namespace the message is read in.
    std::string Chave;
    // The elements the member's own layout adds to ABRASF's (its own schema
    // not shipped), separated by commas: each checked without them; one
    // marked "!" every RPS must carry.
    std::string Acrescimo;
    // The member's layout qualifies the message's root alone (its other
    // elements in no namespace): the copy checked has them all in it.
    bool SoARaiz = false;
    bool Recusar = false;
    std::vector<std::string> Falhas, Mensagens;
    std::string Rps, Lote;   // the last batch taken

    net::teste::TRespostaTeste Responder(const nfse::teste::TRequisicaoTeste& q) {
        using nfse::teste::TServidorCidade;
        const std::string corpo = nfse::teste::DesescaparXml(q.Corpo);
        static const char* const Raizes[] = {"EnviarLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
                                             "ConsultarLoteRpsEnvio", "ConsultarNfseRpsEnvio"};
        std::string raiz, mensagem;
        for (const char* r : Raizes) {
            const std::regex abre(std::string("<([A-Za-z0-9_]+:)?") + r + "[ >]");
            std::smatch m;
            if (!std::regex_search(corpo, m, abre)) continue;
            const std::string fecha = "</" + m[1].str() + r + ">";
            const size_t a = size_t(m.position(0)), b = corpo.find(fecha, a);
            if (b == std::string::npos) continue;
            raiz = r;
            mensagem = corpo.substr(a, b + fecha.size() - a);
            break;
        }
        if (raiz.empty()) {
            Falhas.push_back("no ABRASF 1.00 message: " + corpo.substr(0, 400));
            return TServidorCidade::FalhaSoap11("soap:Client", "Mensagem desconhecida");
        }
        if (!Chave.empty()) {
            // (the member's own element, named as the message's root, holds
            // the key and the message's content: the key first, or last in
            // the batch's situation query)
            const std::string dentro = TextoLocal(mensagem, raiz);
            const std::string elemento = "<Chave>" + Chave + "</Chave>";
            const bool ultima = raiz == "ConsultarSituacaoLoteRpsEnvio";
            const bool noLugar = ultima ? dentro.size() >= elemento.size() &&
                                              dentro.compare(dentro.size() - elemento.size(), elemento.size(), elemento) == 0
                                        : dentro.rfind(elemento, 0) == 0;
            if (!noLugar) {
                Falhas.push_back(raiz + " without the shop's key " + (ultima ? "last" : "first") + ": " + dentro.substr(0, 200));
                return TServidorCidade::FalhaSoap11("soap:Client", "Chave ausente");
            }
            mensagem = "<" + raiz + " xmlns=\"" + NsMembro + "\">" +
                       (ultima ? dentro.substr(0, dentro.size() - elemento.size()) : dentro.substr(elemento.size())) +
                       "</" + raiz + ">";
        }
        Mensagens.push_back(mensagem);
        const std::string nome = std::to_string(Mensagens.size());
        {
            // (the namespace the root's prefix, or none, is declared as)
            const std::string prefixo = mensagem.substr(1, mensagem.find(raiz) - 1);
            std::smatch m;
            const std::string cabeca = mensagem.substr(0, mensagem.find('>'));
            const std::string decl =
                prefixo.empty() ? "xmlns" : "xmlns:" + prefixo.substr(0, prefixo.size() - 1);
            const std::string ns = std::regex_search(cabeca, m, std::regex(decl + "=\"([^\"]*)\"")) ? m[1].str() : "";
            if (ns != NsMembro) {
                Falhas.push_back(nome + ": namespace '" + ns + "', not the member's '" + NsMembro + "'");
                return TServidorCidade::FalhaSoap11("soap:Client", "Namespace desconhecido");
            }
        }
        if (!Valido(mensagem, "mensagem-" + nome + ".xml"))
            return TServidorCidade::FalhaSoap11("soap:Client", "Mensagem fora do leiaute");
        const std::string ns = " xmlns=\"" + NsMembro + "\"";
        std::string resposta, operacao = raiz.substr(0, raiz.size() - 5);
        if (raiz == "EnviarLoteRpsEnvio") {
            Lote = TextoLocal(mensagem, "NumeroLote");
            const std::string lista = TextoLocal(mensagem, "ListaRps");
            Rps = SemPrefixos(TextoLocal(lista, "InfRps"));
            resposta = Recusar ? "<ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>Inscricao "
                                 "municipal do prestador nao encontrada</Mensagem><Correcao>Informe a inscricao do "
                                 "cadastro da prefeitura</Correcao></MensagemRetorno></ListaMensagemRetorno>"
                               : "<NumeroLote>" + Lote + "</NumeroLote><DataRecebimento>" +
                                     TextoLocal(Rps, "DataEmissao").substr(0, 10) +
                                     "T10:31:00</DataRecebimento><Protocolo>P700</Protocolo>";
        } else if (raiz == "ConsultarSituacaoLoteRpsEnvio") {
            resposta = "<NumeroLote>" + Lote + "</NumeroLote><Situacao>4</Situacao>";
        } else {
            resposta = CompNfse();
            if (raiz == "ConsultarLoteRpsEnvio") resposta = "<ListaNfse>" + resposta + "</ListaNfse>";
        }
        resposta = "<" + operacao + "Resposta" + ns + ">" + resposta + "</" + operacao + "Resposta>";
        if (!Valido(resposta, "resposta-" + nome + ".xml"))
            return TServidorCidade::FalhaSoap11("soap:Server", "Resposta fora do leiaute");
        rtl::teste::GuardarAmostra("nfse/membros", Membro + "-pedido-" + nome + ".xml",
                                   "<!-- " + TServidorCidade::AcaoDe(q) + " -->\n" + q.Corpo);
        if (Retorno.empty()) return TServidorCidade::Soap11(resposta);
        // (the operation the SOAP body names, answered in its namespace)
        const std::string envelope = TServidorCidade::CorpoSoap(q.Corpo);
        std::smatch op;
        std::regex_search(envelope, op, std::regex("<(([A-Za-z0-9_]+):)?([A-Za-z0-9_]+)"));
        const std::string acao = op[3].str();
        std::smatch dec;
        const std::string declaracao = "xmlns" + (op[2].matched ? ":" + op[2].str() : std::string()) + "=\"([^\"]*)\"";
        const std::string cabecaOp = envelope.substr(0, envelope.find('>'));
        const std::string nsOp =
            std::regex_search(cabecaOp, dec, std::regex(declaracao)) ||
                    (op[2].matched && std::regex_search(q.Corpo, dec, std::regex(declaracao)))
                ? " xmlns=\"" + dec[1].str() + "\""
                : std::string();
        const std::string fora = rtl::StringReplace(Retorno, "*", acao, rtl::rfReplaceAll);
        return TServidorCidade::Soap11("<" + acao + "Response" + nsOp + "><" + fora + ">" +
                                       (Forma == Texto      ? xml::EscapeText(resposta)
                                        : Forma == Elemento ? resposta
                                                            : TextoLocal(resposta, operacao + "Resposta")) +
                                       "</" + fora + "></" + acao + "Response>");
    }
    // NFS-e 700 of the RPS taken: its groups, the city's own added.
    std::string CompNfse() const {
        const std::string data = TextoLocal(Rps, "DataEmissao").substr(0, 10);
        std::string inf = "<Numero>700</Numero><CodigoVerificacao>CV700</CodigoVerificacao><DataEmissao>" + data +
                          "T10:31:00</DataEmissao><IdentificacaoRps>" + TextoLocal(Rps, "IdentificacaoRps") +
                          "</IdentificacaoRps><DataEmissaoRps>" + data + "</DataEmissaoRps>";
        for (const char* e : {"NaturezaOperacao", "RegimeEspecialTributacao", "OptanteSimplesNacional",
                              "IncentivadorCultural"}) {
            const std::string t = TextoLocal(Rps, e);
            if (!t.empty()) inf += std::string("<") + e + ">" + t + "</" + e + ">";
        }
        const std::string servico = TextoLocal(Rps, "Servico");
        inf += "<Competencia>" + data + "T00:00:00</Competencia><Servico>" + servico +
               "</Servico><PrestadorServico><IdentificacaoPrestador>" + TextoLocal(Rps, "Prestador") +
               "</IdentificacaoPrestador><RazaoSocial>EMPRESA</RazaoSocial><Endereco><Endereco>RUA</Endereco>"
               "<Numero>1</Numero><Bairro>CENTRO</Bairro><CodigoMunicipio>" + TextoLocal(servico, "CodigoMunicipio") +
               "</CodigoMunicipio><Cep>76801000</Cep></Endereco></PrestadorServico>";
        const std::string tomador = TextoLocal(Rps, "Tomador");
        if (!tomador.empty()) inf += "<TomadorServico>" + tomador + "</TomadorServico>";
        inf += "<OrgaoGerador><CodigoMunicipio>" + TextoLocal(servico, "CodigoMunicipio") +
               "</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>";
        // (the note's attributes as the schema declares them)
        const std::string esquema = rtl::ReadFileBytes(std::string(QUARV_DATA_DIR) + "/schemas/nfse/" + Esquema);
        const auto tipo = [&](const std::string& nome) {
            const size_t a = esquema.find("name=\"" + nome + "\"");
            return a == std::string::npos ? std::string() : esquema.substr(a, esquema.find("</xsd:complexType>", a) - a);
        };
        std::smatch id;
        const std::string tipoInf = tipo("tcInfNfse");
        const std::string atributoId =
            std::regex_search(tipoInf, id, std::regex("attribute name=\"([^\"]*)\" type=\"tsIdTag\"")) ? id[1].str() : "Id";
        const bool versao = tipo("tcNfse").find("attribute name=\"versao\"") != std::string::npos;
        return "<CompNfse><Nfse" + std::string(versao ? " versao=\"1.00\"" : "") + "><InfNfse " + atributoId +
               "=\"nfse\">" + inf + "</InfNfse>" + AssinaturaDaCidade + "</Nfse></CompNfse>";
    }
    bool Valido(const std::string& doc, const std::string& nome) {
        const std::string arquivo = rtl::teste::GuardarAmostra("nfse/membros", Membro + "-" + nome, doc);
        const std::string esquema = std::string(QUARV_DATA_DIR) + "/schemas/nfse/" + Esquema;
        std::smatch m;
        const std::string texto = rtl::ReadFileBytes(esquema);
        std::regex_search(texto, m, std::regex("targetNamespace=\"([^\"]*)\""));
        std::string copia = doc;
        if (SoARaiz) {
            copia = rtl::StringReplace(SemPrefixos(copia), " xmlns=\"\"", "", rtl::rfReplaceAll);
            copia = std::regex_replace(copia, std::regex("xmlns:[A-Za-z0-9_]+=\"" + NsMembro + "\""),
                                       "xmlns=\"" + NsMembro + "\"");
        }
        copia = rtl::StringReplace(copia, "\"" + NsMembro + "\"", "\"" + m[1].str() + "\"", rtl::rfReplaceAll);
        // The shipped ABRASF 1.00 copy is Belo Horizonte's, which names the
        // layout's identifier attribute "Id" (its own comment says so) and
        // asks the batch for a version attribute the layout's other cities
        // do not write: the copy checked has them so.
        if (Esquema.rfind("ABRASF/1.00/", 0) == 0) {
            copia = std::regex_replace(copia, std::regex("(<[^>]* )id=\""), "$1Id=\"");
            copia = std::regex_replace(copia, std::regex("<([A-Za-z0-9_]+:)?LoteRps((?![^>]*versao=)[^>]*)>"),
                                       "<$1LoteRps$2 versao=\"1.00\">");
        }
        for (std::string elemento : rtl::SplitString(Acrescimo, ",")) {
            if (elemento.empty()) continue;
            const bool exigido = elemento.front() == '!';
            if (exigido) elemento.erase(0, 1);
            const std::regex grupo("<" + elemento + ">[\\s\\S]*?</" + elemento + ">");
            if (exigido && nome.rfind("mensagem", 0) == 0 && doc.find("<InfRps") != std::string::npos &&
                !std::regex_search(copia, grupo))
                Falhas.push_back(nome + " sem " + elemento);
            copia = std::regex_replace(copia, grupo, "");
        }
        const std::string comoOEsquema =
            rtl::teste::GuardarAmostra("nfse/membros", Membro + "-" + nome + ".esquema.xml", copia);
        if (nfse::teste::XmlValidoNoSchema(comoOEsquema, esquema)) return true;
        Falhas.push_back(nome + " fora de " + Esquema + " (" + arquivo + ")");
        return false;
    }
};

// A city of a member of Ginfes's version 3 layout (ISSFortaleza, ISSSJP),
// written from its shipped schemas alone: each message in the namespace of
// its own schema file on the layout's host, its types in the types'
// namespace; held to that file, and each answer to its answer's file. The
// batch is taken with protocol P700 or refused (E160), its situation "4",
// its query NFS-e 700 of the batch's RPS; each answer the text of an
// element of the operation's answer.
struct TCidadeGinfes {
    std::string Membro;
    // That element: "return", or (empty) one named as the answer itself.
    std::string Retorno = "return";
    std::string Host = "http://www.ginfes.com.br";
    bool Recusar = false;
    std::vector<std::string> Falhas;
    int Lotes = 0;
    TCidadeABRASF1 Nota = [] {   // the RPS taken, and its NFS-e
        TCidadeABRASF1 n;
        n.Esquema = "Ginfes/3/tipos_v03.xsd";
        return n;
    }();

    static std::string Arquivo(const std::string& raiz) {
        // (EnviarLoteRpsEnvio: servico_enviar_lote_rps_envio_v03.xsd)
        std::string r = "servico";
        for (char ch : raiz) {
            if (std::isupper(static_cast<unsigned char>(ch))) r += '_';
            r += char(std::tolower(static_cast<unsigned char>(ch)));
        }
        return r + "_v03.xsd";
    }
    net::teste::TRespostaTeste Responder(const nfse::teste::TRequisicaoTeste& q) {
        using nfse::teste::TServidorCidade;
        const std::string corpo = nfse::teste::DesescaparXml(q.Corpo);
        std::string raiz, mensagem, ns;
        for (const char* r : {"EnviarLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio", "ConsultarLoteRpsEnvio"}) {
            // (the message's root declares its namespace; a wrapper of the same name does not)
            std::smatch m;
            if (!std::regex_search(corpo, m, std::regex(std::string("<(([A-Za-z0-9_]+):)?") + r + "\\s[^>]*xmlns(:[A-Za-z0-9_]+)?=\"([^\"]*)\"")))
                continue;
            const std::string fecha = "</" + m[1].str() + r + ">";
            const size_t a = size_t(m.position(0)), b = corpo.find(fecha, a);
            if (b == std::string::npos) continue;
            raiz = r;
            mensagem = corpo.substr(a, b + fecha.size() - a);
            const std::string cabeca = mensagem.substr(0, mensagem.find('>'));
            std::smatch d;
            const std::string decl = m[2].matched ? "xmlns:" + m[2].str() : "xmlns";
            if (std::regex_search(cabeca, d, std::regex(decl + "=\"([^\"]*)\""))) ns = d[1].str();
            break;
        }
        if (raiz.empty()) {
            Falhas.push_back("no message of the layout: " + corpo.substr(0, 400));
            return TServidorCidade::FalhaSoap11("soap:Client", "Mensagem desconhecida");
        }
        const std::string arquivo = Arquivo(raiz);
        const std::string nome = std::to_string(Falhas.size()) + "-" + raiz;
        if (ns != Host + "/" + arquivo) {
            Falhas.push_back(raiz + ": namespace '" + ns + "', not the layout's");
            return TServidorCidade::FalhaSoap11("soap:Client", "Namespace desconhecido");
        }
        if (!Valido(mensagem, Membro + "-" + raiz + "-" + std::to_string(Lotes) + ".xml", arquivo))
            return TServidorCidade::FalhaSoap11("soap:Client", "Mensagem fora do leiaute");
        const std::string operacao = raiz.substr(0, raiz.size() - 5), arquivoResposta =
            rtl::StringReplace(arquivo, "_envio_", "_resposta_", rtl::rfReplaceAll);
        const std::string tipos = " xmlns:ns4=\"" + Host + "/tipos_v03.xsd\"";
        std::string resposta;
        if (raiz == "EnviarLoteRpsEnvio") {
            ++Lotes;
            Nota.Lote = TextoLocal(mensagem, "NumeroLote");
            Nota.Rps = SemPrefixos(TextoLocal(TextoLocal(mensagem, "ListaRps"), "InfRps"));
            resposta = Recusar ? "<ns4:ListaMensagemRetorno><ns4:MensagemRetorno><ns4:Codigo>E160</ns4:Codigo>"
                                 "<ns4:Mensagem>Inscricao municipal do prestador nao encontrada</ns4:Mensagem>"
                                 "<ns4:Correcao>Informe a inscricao do cadastro da prefeitura</ns4:Correcao>"
                                 "</ns4:MensagemRetorno></ns4:ListaMensagemRetorno>"
                               : "<NumeroLote>" + Nota.Lote + "</NumeroLote><DataRecebimento>" +
                                     TextoLocal(Nota.Rps, "DataEmissao").substr(0, 10) +
                                     "T10:31:00</DataRecebimento><Protocolo>P700</Protocolo>";
        } else if (raiz == "ConsultarSituacaoLoteRpsEnvio") {
            resposta = "<NumeroLote>" + Nota.Lote + "</NumeroLote><Situacao>4</Situacao>";
        } else {
            // (the note's groups in the types' namespace, under the prefix the
            // layout's cities give it; the city's signature optional here)
            std::string nota = rtl::StringReplace(Nota.CompNfse(), AssinaturaDaCidade, "", rtl::rfReplaceAll);
            nota = TextoLocal(nota, "CompNfse");
            nota = std::regex_replace(nota, std::regex("<(/?)([A-Za-z])"), "<$1ns4:$2");
            resposta = "<ListaNfse><CompNfse>" + nota + "</CompNfse></ListaNfse>";
        }
        resposta = "<" + operacao + "Resposta xmlns=\"" + Host + "/" + arquivoResposta + "\"" + tipos + ">" + resposta +
                   "</" + operacao + "Resposta>";
        if (!Valido(resposta, Membro + "-" + operacao + "Resposta-" + std::to_string(Lotes) + ".xml", arquivoResposta))
            return TServidorCidade::FalhaSoap11("soap:Server", "Resposta fora do leiaute");
        const std::string envelope = TServidorCidade::CorpoSoap(q.Corpo);
        std::smatch op;
        std::regex_search(envelope, op, std::regex("<(([A-Za-z0-9_]+):)?([A-Za-z0-9_]+)"));
        const std::string fora = Retorno.empty() ? operacao + "Resposta" : Retorno;
        return TServidorCidade::Soap11("<" + op[3].str() + "Response><" + fora + ">" + xml::EscapeText(resposta) +
                                       "</" + fora + "></" + op[3].str() + "Response>");
    }
    bool Valido(const std::string& doc, const std::string& nome, const std::string& arquivo) {
        const std::string amostra = rtl::teste::GuardarAmostra("nfse/membros", nome, doc);
        if (nfse::teste::XmlValidoNoSchema(amostra, std::string(QUARV_DATA_DIR) + "/schemas/nfse/Ginfes/3/" + arquivo))
            return true;
        Falhas.push_back(nome + " fora de Ginfes/3/" + arquivo + " (" + amostra + ")");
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
    // Aqui, an ABRASF 1.00 member (TCidadeABRASF1): the namespace of its
    // messages, where and how its service puts the answer, and what its own
    // layout adds to ABRASF's.
    const char* NsV1 = nullptr;
    const char* Retorno = "outputXML";
    TCidadeABRASF1::TForma Forma = TCidadeABRASF1::Texto;
    const char* Acrescimo = "";
    // The member's digital key, typed on the NFS-e page with the user and
    // password, which each of its requests must carry.
    const char* Chave = "";
    // A member that connects with no client certificate (its key its
    // authentication, or none).
    bool SemCertificado = false;
    bool SoARaiz = false;
};
constexpr const char* NsABRASF1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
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
    // The ABRASF 1.00 members: their batch, its situation and its query held
    // to the layout's shipped schema (Curitiba's to its own), each answer
    // wrapped as the member's service does.
    {"ISSNatal", TComo::Aqui, "ABRASF/1.00/nfse_v100.xsd", "", NsABRASF1},
    {"ISSSalvador", TComo::Aqui, "ABRASF/1.00/nfse_v100.xsd", "", NsABRASF1, "*Result"},
    // (Recife's layout, not shipped, adds the total received to ABRASF's)
    {"ISSRecife", TComo::Aqui, "ABRASF/1.00/nfse_v100.xsd", "", NsABRASF1, "outputXML", TCidadeABRASF1::Texto,
     "!ValorTotalRecebido"},
    {"ISSRio", TComo::Aqui, "ABRASF/1.00/nfse_v100.xsd", "", NsABRASF1},
    {"ISSCuritiba", TComo::Aqui, "eGoverne/1/4106902.xsd", "ISSCuritiba/1.00",
     "http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd", "*Result", TCidadeABRASF1::Tipo},
    // (Kalana: its messages in its own wrapper with the key, its answers bare)
    {"Kalana", TComo::Aqui, "ABRASF/1.00/nfse_v100.xsd", "", NsABRASF1, "", TCidadeABRASF1::Texto, "", "chave-kalana-7",
     true},
    {"Lexsom", TComo::Aqui, "ABRASF/1.00/nfse_v100.xsd", "", NsABRASF1, "*Result", TCidadeABRASF1::Elemento, "", "",
     true},
    {"Contass", TComo::Aqui, "ABRASF/1.00/nfse_v100.xsd", "", NsABRASF1, "return"},
    // (Cruzeiro do Sul's Betha row is of the 1.00 layout, whose schema of
    // its own is not shipped: held to ABRASF 1.00's, its root alone in
    // Betha's namespace, as the layout has it)
    {"Betha", TComo::Aqui, "ABRASF/1.00/nfse_v100.xsd", "", "http://www.betha.com.br/e-nota-contribuinte-ws", "",
     TCidadeABRASF1::Texto, "InscricaoEstadual,!CondicaoPagamento,OutrasInformacoes,ValorIssRetido", "", false, true},
    // The members of Ginfes's version 3 layout (TCidadeGinfes).
    {"ISSFortaleza", TComo::Aqui, "Ginfes/3/tipos_v03.xsd", "Ginfes/3"},
    {"ISSSJP", TComo::Aqui, "Ginfes/3/tipos_v03.xsd", "Ginfes/3"},
    // Not yet sent whole from the register to a fake of their own: their
    // fakes are still to be written.
    {"Governa", TComo::AindaNao, ""},        {"ISSBarueri", TComo::AindaNao, ""},
    {"ISSCambe", TComo::AindaNao, ""},       {"ISSCampinas", TComo::AindaNao, ""},
    {"ISSGoiania", TComo::AindaNao, ""},     {"ISSLencois", TComo::AindaNao, ""},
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
        std::optional<TServidorCidade> semCertificado;
        if (c.SemCertificado) semCertificado.emplace();
        TServidorCidade& servico = semCertificado ? *semCertificado : cidade;
        TCidadeGinfes ginfes;
        ginfes.Membro = membro;
        if (membro == "ISSFortaleza") ginfes.Retorno.clear();
        const bool v03 = std::string(c.Onde).rfind("Ginfes/3/", 0) == 0;
        TCidadeABRASF1 abrasf1;
        abrasf1.Membro = membro;
        abrasf1.Esquema = c.Onde;
        abrasf1.NsMembro = c.NsV1 ? c.NsV1 : "";
        abrasf1.Retorno = c.Retorno;
        abrasf1.Forma = c.Forma;
        abrasf1.Acrescimo = c.Acrescimo;
        abrasf1.Chave = c.Chave;
        abrasf1.SoARaiz = c.SoARaiz;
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
            if (*c.Instalada) std::filesystem::create_directories(pastas.raiz + "/Schemas/" + c.Instalada);
            if (*c.Instalada) std::filesystem::copy(std::string(QUARV_DATA_DIR) + "/schemas/nfse/" +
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
            for (const auto& [opcao, valor] : {std::pair{"nfse.usuario_ws", "loja"}, std::pair{"nfse.senha_ws", "senha-1"},
                                               std::pair{"nfse.webservice.chave_digital", c.Chave}}) {
                auto* edit = dynamic_cast<ui::TEdit*>(parametros->ControleOpcao(opcao));
                ASSERT_NE(edit, nullptr) << opcao;
                edit->SetText("");
                ui::TypeText(edit, valor);
            }
            dialogs->ExpectModal("dlgEnderecosNFSe", [&](ui::TCustomForm& f) {
                auto& d = static_cast<TdlgEnderecosNFSe&>(f);
                for (ui::TEdit* e : {d.edtProducao, d.edtHomologacao}) {
                    e->SetText("");
                    ui::TypeText(e, servico.Url("/membro"));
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
            servico.Rota("POST", "/membro", [&](const TRequisicaoTeste& q) {
                return v03 ? ginfes.Responder(q) : c.NsV1 ? abrasf1.Responder(q) : abrasf.Responder(q);
            });
        }
        for (const bool recusada : {false, true}) {
            SCOPED_TRACE(recusada ? "refused" : "taken");
            recusar = abrasf.Recusar = abrasf1.Recusar = ginfes.Recusar = recusada;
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
            abrasf1.Rps.clear();
            dpsRecebida.clear();
            form->btnImprimir->Click();
            EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
            if (nacional)
                EXPECT_FALSE(dpsRecebida.empty()) << "nothing reached the national service";
            else if (v03)
                EXPECT_EQ(ginfes.Lotes, recusada ? 2 : 1) << "the note did not reach the city";
            else if (c.NsV1)
                EXPECT_FALSE(abrasf1.Rps.empty()) << "the note did not reach the city";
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
        EXPECT_EQ(abrasf1.Falhas, std::vector<std::string>{});
        EXPECT_EQ(ginfes.Falhas, std::vector<std::string>{});
        EXPECT_EQ(dpsInvalidas, std::vector<std::string>{});
        if (nacional) rotaEmissao();   // (the route above held this round's own)
    }
    // The company back where the other tests of the database have it.
    Executar(bd, {"delete from CONFIGURACAO where NOME in ('nfse.usuario_ws', 'nfse.senha_ws', 'nfse.webservice.chave_digital')",
                  "update ENDERECOS set CIDADE = " + cidadeDaEmpresa +
                      " where ID = (select ENDERECO from PARAMETROS where EMPRESA = 1)"});
}

}  // namespace
