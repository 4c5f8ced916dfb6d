// Barueri: the remittance file checked against its record table, the
// return file, the NFS-e XML and the rejected file's codes, and the provider
// against the fake city server.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderISSBarueri.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {
namespace barueri_teste {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// Goes into the city's configuration as ProXMLNameSpace, prefixes the action that Responder and
// Recebida compare, and is the xmlns of the fake answers. Configuration and answers share this one
// constant, so a changed value can't leave them disagreeing.
const std::string Ns = "http://barueri.teste/nfe";

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Widths of the records count characters, not the bytes of their UTF-8.
size_t Caracteres(std::string_view t) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character begun earlier, so they are left out. "ção"
    // is 5 bytes but adds 3 to n.
    for (const char c : t) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The characters from position inicio (counted from 1) on, n of them.
std::string Trecho(std::string_view t, size_t inicio, size_t n) {
    // Both counters live outside the lambda, so the second call to avancar goes on from where the
    // first one stopped. For "São" with inicio 2 and n 1, the first call stops at byte 1, the
    // second at byte 3, and the two bytes of "ã" come back. A text that ends early gives what is
    // left of it; inicio must be at least 1.
    size_t i = 0, visto = 0;
    auto avancar = [&](size_t ate) {
        while (i < t.size() && visto < ate) {
            // Steps over the lead byte, then over its continuation bytes, so that i rests on the
            // start of a character or on the end of the text.
            ++i;
            while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;
            ++visto;
        }
    };
    avancar(inicio - 1);
    const size_t de = i;
    avancar(inicio - 1 + n);
    return std::string(t.substr(de, i - de));
}

// Takes the text between the first <nome> and the first </nome>, or "" when either is absent. An
// opening tag that carries attributes doesn't match, and nothing is unescaped. The 2 added to the
// name's length stands for the angle brackets of the opening tag.
std::string Entre(const std::string& texto, const std::string& nome) {
    const size_t a = texto.find("<" + nome + ">");
    const size_t b = texto.find("</" + nome + ">");
    if (a == std::string::npos || b == std::string::npos) return {};
    return texto.substr(a + nome.size() + 2, b - a - nome.size() - 2);
}

// The record table of the remittance, checked by python3: each line ends
// with CR LF, its length is that of its type (1: 25, 2: 1970, 3: 18, 9: 38
// characters), record 2 is read by its positions and the trailer's totals
// are the sums of the records 2. The fields are printed as name=value.
const char* ScriptRemessa = R"PY(
import sys
dados = open(sys.argv[1], 'rb').read()
assert dados.endswith(b'\r\n'), 'sem CR LF no fim'
linhas = dados.split(b'\r\n')[:-1]
for l in linhas:
    assert b'\n' not in l and b'\r' not in l, 'quebra solta'
tamanhos = {'1': 25, '2': 1970, '3': 18, '9': 38}
campos2 = [('tipo', 1, 6), ('serie', 7, 4), ('serieNfe', 11, 5), ('numero', 16, 10), ('data', 26, 8),
           ('hora', 34, 6), ('situacao', 40, 1), ('codCanc', 41, 2), ('nfeCanc', 43, 7), ('serieCanc', 50, 5),
           ('dataCanc', 55, 8), ('motivo', 63, 180), ('atividade', 243, 9), ('local', 252, 1), ('vias', 253, 1),
           ('endereco', 254, 75), ('numeroEnd', 329, 9), ('complemento', 338, 30), ('bairro', 368, 40),
           ('cidade', 408, 40), ('uf', 448, 2), ('cep', 450, 8), ('quantidade', 458, 6), ('valor', 464, 15),
           ('reservado', 479, 5), ('retencoes', 484, 15), ('estrangeiro', 499, 1), ('pais', 500, 3),
           ('exportacao', 503, 1), ('indicador', 504, 1), ('documento', 505, 14), ('nome', 519, 60),
           ('tEndereco', 579, 75), ('tNumero', 654, 9), ('tComplemento', 663, 30), ('tBairro', 693, 40),
           ('tCidade', 733, 40), ('tUf', 773, 2), ('tCep', 775, 8), ('email', 783, 152), ('fatura', 935, 6),
           ('valorFatura', 941, 15), ('pagamento', 956, 15), ('discriminacao', 971, 1000)]
assert campos2[-1][1] + campos2[-1][2] - 1 == 1970
soma_servicos = soma_retencoes = 0
qtd = 0
for i, b in enumerate(linhas):
    l = b.decode('utf-8')
    t = l[0]
    assert len(l) == tamanhos[t], 'linha %d tipo %s com %d' % (i + 1, t, len(l))
    if t == '1':
        assert l[8:14] == 'PMB002'
        print('cab.im=' + l[1:8].rstrip())
        print('cab.id=' + l[14:25])
    elif t == '2':
        qtd += 1
        for nome, p, n in campos2:
            print('%d.%s=%s' % (qtd, nome, l[p - 1:p - 1 + n].rstrip()))
        soma_servicos += int(l[463:478])
        soma_retencoes += int(l[483:498])
    elif t == '3':
        print('%d.retido%s=%s' % (qtd, l[1:3], l[3:18]))
    elif t == '9':
        assert i == len(linhas) - 1, 'trailer antes do fim'
        print('fim.qtd=' + l[1:8].rstrip())
        assert int(l[8:23]) == soma_servicos, 'total de servicos'
        assert int(l[23:38]) == soma_retencoes, 'total de retencoes'
        print('fim.servicos=' + l[8:23])
        print('fim.retencoes=' + l[23:38])
print('ok')
)PY";

// The fields python3 read from the file ("" when the script failed).
std::map<std::string, std::string> Conferir(const std::string& pasta, const std::string& arquivo) {
    // The script is written again on each call, into the folder given by the caller, so a run
    // depends on no file installed beside the test.
    rtl::WriteFileBytes(pasta + "/remessa.py", ScriptRemessa);
    std::map<std::string, std::string> r;
    // The 2>&1 brings python's error output into the same pipe, so that a failed assert, with its
    // message and line, ends up in saida and can be shown by the test. The quotes keep a path with
    // spaces in one piece.
    FILE* f = popen(("python3 '" + pasta + "/remessa.py' '" + arquivo + "' 2>&1").c_str(), "r");
    if (!f) return r;
    std::string saida;
    char b[4096];
    while (fgets(b, sizeof b, f)) saida += b;
    pclose(f);
    for (const std::string& l : rtl::SplitString(saida, "\n")) {
        // The split is at the first '=', so a field whose own text contains that sign keeps the
        // rest of it.
        const size_t igual = l.find('=');
        if (igual != std::string::npos) r[l.substr(0, igual)] = l.substr(igual + 1);
        else if (!l.empty()) r[l] = "";
    }
    // The script prints "ok" as its last act, after the checks of lengths, trailer position and
    // sums. If it is absent, an assert or a decoding error stopped the run. ADD_FAILURE doesn't
    // leave the function, so the fields read up to then are still returned and compared.
    if (!r.count("ok")) ADD_FAILURE() << saida;
    return r;
}

// Fills a plain note that the tests then change in one or two points. Its 14-digit taker document,
// value of 1.00 and lack of retained taxes are what the expected strings of the record tests rest
// on, so a change here moves those expectations.
void PreencherNota(TNFSe& n, const std::string& numero) {
    n.IdentificacaoRps.Numero = numero;
    n.IdentificacaoRps.Serie = "A";
    // Date and time of day add up to one moment, which the record splits again into 20240305 and
    // 102030.
    n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 20, 30, 0);
    n.DataEmissao = n.DataEmissaoRps;
    n.Servico.CodigoTributacaoMunicipio = "701";
    n.Servico.Endereco.Endereco = "Rua da Prestação";
    n.Servico.Endereco.Numero = "10";
    n.Servico.Endereco.Bairro = "Centro";
    n.Servico.Endereco.xMunicipio = "Barueri";
    n.Servico.Endereco.UF = "SP";
    n.Servico.Endereco.CEP = "06401000";
    // One real, written to the record in cents as 000000000000100.
    n.Servico.Valores.ValorServicos = 1;
    n.Servico.Discriminacao = "Consultoria";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "11222333000181";
    n.Tomador.RazaoSocial = "Cliente";
    n.Tomador.Contato.Email = "cliente@teste.br";
}

// A SOAP 1.2 answer: the document escaped in <op>Result.
TRespostaTeste Soap12(const std::string& operacao, const std::string& documento) {
    TRespostaTeste a;
    a.Status = 200;
    a.ContentType = "application/soap+xml; charset=utf-8";
    // The inner document brings its own XML declaration, which would make the envelope malformed
    // if it stood there as markup. Escaped, it travels as the text of the Result element and has
    // to be parsed a second time by the receiver.
    a.Corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
              "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + operacao +
              "Response xmlns=\"" + Ns + "\"><" + operacao + "Result>" +
              xml::EscapeText("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + documento) + "</" + operacao +
              "Result></" + operacao + "Response></soap:Body></soap:Envelope>";
    return a;
}

// Success comes in the same ListaMensagemRetorno that carries errors elsewhere in these tests, so
// the provider has to tell OK200 from a real error code rather than take the list's presence as a
// failure.
const std::string Ok = "<ListaMensagemRetorno><Codigo>OK200</Codigo><Mensagem>Sucesso</Mensagem></ListaMensagemRetorno>";

// A line of n spaces with the texts at their (1-based) positions.
std::string Linha(size_t n, std::initializer_list<std::pair<size_t, std::string>> campos) {
    std::string l(n, ' ');
    // Replaces as many bytes as the text has, so the line keeps its length as long as p - 1 +
    // t.size() stays within n; a longer text would stretch the line. Positions here are bytes,
    // which equal characters because the texts passed in are plain ASCII.
    for (const auto& [p, t] : campos) l.replace(p - 1, t.size(), t);
    return l;
}

// Fixture that joins a configured component to a local HTTP server playing the city. A test loads
// notes with NovaNota, may change the answer fields (Situacao, Retorno, XmlNFe, Resposta), calls
// the component, and then checks both the component's response objects and what the server
// received. The fields are read when a request arrives, so a change made between two calls takes
// effect on the next one.
class Barueri : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the city is chosen, because the city's entry names its provider by the text
        // ISSBarueri, which has to be known by then.
        RegistrarProvedoresNFSe();
        TConfiguracoesNFSe& c = a.Componente.Configuracoes();
        c.Geral().Emitente.CNPJ = "12345678000195";
        c.Geral().Emitente.InscMun = "1234567";
        c.WebServices().Ambiente = taProducao;
        a.UsarCertificado();
        // Two sections: the provider's, whose addresses point at the local server, and the city's,
        // which is keyed by its code 3505708 and names the provider. ProLinkURL is the base of the
        // address from which the NFS-e XML is downloaded.
        a.UsarCidade(3505708, "[ISSBarueri]\nProRecepcionar=" + s.Url("/ws") + "\nProXMLNameSpace=" + Ns +
                                  "\nProLinkURL=" + s.Url("") + "\n[3505708]\nNome=Barueri\nUF=SP\n"
                                  "Provedor=ISSBarueri\n");
        // The SOAP operations share one path, so the route can't tell them apart; Responder does
        // it by the action of the request.
        s.Rota("POST", "/ws", [this](const TRequisicaoTeste& q) { return Responder(q); });
        s.Rota("GET", "/nfe/xmlNFe.ashx", [this](const TRequisicaoTeste& q) {
            // Keeps the two query parameters, so that a test can check which code and which taker
            // document the provider asked with.
            Download = q.Parametro("codigoautenticidade") + " " + q.Parametro("numdoc");
            return TRespostaTeste{200, XmlNFe, "text/xml", {}, 0};
        });
    }
    TREZoNFSeProviderISSBarueri& Provedor() {
        // The cast to a reference throws std::bad_cast if the configured city led to some other
        // provider, which ends the test at once instead of running it against the wrong class.
        return dynamic_cast<TREZoNFSeProviderISSBarueri&>(*a.Componente.Provider());
    }
    // Returns the note inside the component's own list, so later changes reach what is sent. The
    // remittance test still writes to its first note after adding a second, which relies on New
    // leaving earlier notes where they are.
    TNFSe& NovaNota(const std::string& numero) {
        TNotaFiscal& n = a.Componente.NotasFiscais().New();
        PreencherNota(n.NFSe(), numero);
        return n.NFSe();
    }
    // The remittance of the request (MensagemXML, then its Base64).
    static std::string Arquivo(const TRequisicaoTeste& q) {
        // The search works on the raw body because the message travels in a CDATA section, where
        // its tags are not escaped. If the element is missing, Base64Decode is given an empty
        // text.
        return rtl::Base64Decode(Entre(q.Corpo, "ArquivoRPSBase64"));
    }
    // Goes through the whole list and overwrites r on each match, so the latest request of that
    // operation is the one returned. With no match the result is an empty request, whose Corpo
    // then fails the checks made on it.
    TRequisicaoTeste Recebida(const std::string& operacao) {
        TRequisicaoTeste r;
        for (const TRequisicaoTeste& q : s.Recebidas())
            if (TServidorCidade::AcaoDe(q) == Ns + "/" + operacao) r = q;
        return r;
    }
    TRespostaTeste Responder(const TRequisicaoTeste& q) {
        // A status other than 0 makes Resposta the answer to whatever operation is called, which
        // is how tests feed faults and odd documents. It stays in force until the status is set to
        // 0 again.
        if (Resposta.Status != 0) return Resposta;
        const std::string acao = TServidorCidade::AcaoDe(q);
        if (acao == Ns + "/NFeLoteEnviarArquivo")
            return Soap12("NFeLoteEnviarArquivo", "<NFeLoteEnviarArquivoResposta xmlns=\"" + Ns + "\">" + Ok +
                                                      "<ProtocoloRemessa>P123</ProtocoloRemessa>"
                                                      "</NFeLoteEnviarArquivoResposta>");
        if (acao == Ns + "/NFeLoteStatusArquivo")
            return Soap12("NFeLoteStatusArquivo", "<NFeLoteStatusArquivoResposta xmlns=\"" + Ns + "\">" + Ok +
                                                      "<ListaNfeArquivosRPS><DataEnvioArq>2024-03-05T10:11:12"
                                                      "</DataEnvioArq><CodigoRemessa>123</CodigoRemessa>"
                                                      "<NomeArqRetorno>RET123.txt</NomeArqRetorno><SituacaoArq>" +
                                                      Situacao + "</SituacaoArq></ListaNfeArquivosRPS>"
                                                      "</NFeLoteStatusArquivoResposta>");
        // The file is encoded when the request comes in, so a test can put another text in Retorno
        // beforehand. The operation is the same for an accepted remittance and for a rejected one;
        // just the content differs.
        if (acao == Ns + "/NFeLoteBaixarArquivo")
            return Soap12("NFeLoteBaixarArquivo", "<NFeLoteBaixarArquivoResposta xmlns=\"" + Ns + "\">" + Ok +
                                                      "<ArquivoRPSBase64>" + rtl::Base64Encode(Retorno) +
                                                      "</ArquivoRPSBase64></NFeLoteBaixarArquivoResposta>");
        // Two notes that differ in number and verification code, enough to show that the whole
        // list is read and not its first entry alone.
        if (acao == Ns + "/ConsultaNFeRecebidaPeriodo")
            return Soap12("ConsultaNFeRecebidaPeriodo",
                          "<ConsultarNfeServPrestadoResposta xmlns=\"" + Ns + "\"><ListaNfe>" + CompNfe("77") +
                              CompNfe("78") + "</ListaNfe></ConsultarNfeServPrestadoResposta>");
        // An action that none of the branches knows gets a 500, so a wrongly built action shows up
        // as a failed call.
        return TRespostaTeste{500, "sem rota", "text/plain", {}, 0};
    }
    static std::string CompNfe(const std::string& numero) {
        // The number sets NumeroNfe and, after "CV", the verification code; the rest is fixed. The
        // values are chosen to exercise the reader: an escaped ampersand, a | standing for a line
        // break, milliseconds in the date, and a CancelamentoNFe group that makes the note read as
        // cancelled.
        return "<CompNfe><Nfe><InfNFe><NumeroNfe>" + numero + "</NumeroNfe><SerieNfe>E</SerieNfe><CodigoVerificacao>"
               "CV" + numero + "</CodigoVerificacao><DataEmissao>2024-03-05T10:11:12.345</DataEmissao>"
               "<PrestadorServico><RazaoSocial>Empresa &amp; Cia</RazaoSocial><IdentificacaoPrestador>"
               "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>1234567</InscricaoMunicipal>"
               "</IdentificacaoPrestador><Endereco><Endereco>Rua A</Endereco><Cidade>Barueri</Cidade></Endereco>"
               "</PrestadorServico><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Competencia>2024-03-01"
               "</Competencia><Rps><DataEmissao>2024-03-04</DataEmissao><IdentificacaoRps><Numero>123</Numero>"
               "<Serie>A</Serie></IdentificacaoRps></Rps><Servico><CodigoServico>701</CodigoServico>"
               "<Discriminacao>linha 1|linha 2</Discriminacao><IssRetido>1</IssRetido><ValoresServicoPrestado>"
               "<ValorServicos>350</ValorServicos><ValorIss>17.5</ValorIss><Aliquota>5</Aliquota>"
               "</ValoresServicoPrestado></Servico><TomadorServico><RazaoSocial>Cliente</RazaoSocial>"
               "<IdentificacaoTomador><CpfCnpj><Cpf>52998224725</Cpf></CpfCnpj></IdentificacaoTomador><Contato>"
               "<Email>c@teste.br</Email></Contato><Endereco><Cidade>Barueri</Cidade></Endereco></TomadorServico>"
               "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico><ValoresNfe><BaseCalculo>350"
               "</BaseCalculo><ValorLiquidoNfe>332.5</ValorLiquidoNfe></ValoresNfe><CancelamentoNFe>"
               "<DataCancelamento>2024-03-06T08:00:00</DataCancelamento><MotivoCancelamento>Erro</MotivoCancelamento>"
               "</CancelamentoNFe></InfNFe></Nfe></CompNfe>";
    }
    // The NFS-e as its download answers it: the same fields, another path.
    static std::string Prestado(const std::string& numero) {
        std::string n = CompNfe(numero);
        // Cuts the three opening tags by their length, and the next line does the same with the
        // three closing ones, leaving the fields to be wrapped again under the other path. The two
        // literals must match CompNfe's outer tags exactly; with one renamed there, the cut would
        // fall in the wrong place.
        n = n.substr(std::string("<CompNfe><Nfe><InfNFe>").size());
        n.resize(n.size() - std::string("</InfNFe></Nfe></CompNfe>").size());
        return "<ConsultarNfeServPrestadoResposta xmlns=\"" + Ns + "\"><ListaNfeServPrestado><CompNfeServPrestado>"
               "<NfeServPrestado><InfNfeServPrestado>" + n + "</InfNfeServPrestado></NfeServPrestado>"
               "</CompNfeServPrestado></ListaNfeServPrestado></ConsultarNfeServPrestadoResposta>";
    }
    // A return file of one issued NFS-e: header, record 2, one item, an IR.
    static std::string ArquivoRetorno(const std::string& hora = "101112") {
        // Amounts are in cents and the rate in hundredths: 000000000017500 is 175.00, 0500 is 5
        // percent, 000000000000150 is an IR of 1.50 and the VN line holds 400.00. The note is
        // number 000077, already cancelled, and its RPS number has ten digits with leading zeros.
        // A caller may pass six spaces as hora to get a note without a time.
        return Linha(30, {{1, "1"}, {2, "1234567"}, {9, "PMB002"}, {15, "00000000123"}}) + "\r\n" +
               Linha(1628, {{1, "2"}, {2, "E"}, {7, "000077"}, {13, "20240305"}, {21, hora}, {27, "ABCD1234"},
                            {51, "A"}, {55, "0000000123"}, {65, "2"}, {66, "S"}, {67, "C"}, {68, "20240306"},
                            {94, "52998224725"}, {108, "Cliente & Filhos"}, {377, "Barueri"}, {417, "SP"},
                            {629, "linha 1|linha 2"}}) +
               "\r\n" + Linha(95, {{1, "3"}, {2, "2"}, {8, "Consultoria"}, {68, "701"}, {77, "000000000017500"},
                                   {92, "0500"}}) +
               "\r\n" + Linha(18, {{1, "4"}, {2, "01"}, {4, "000000000000150"}}) + "\r\n" +
               Linha(18, {{1, "4"}, {2, "VN"}, {4, "000000000040000"}}) + "\r\n";
    }

    // These fields are declared before the server, and members are destroyed in reverse order, so
    // the route lambdas that read them through this can't outlive them.
    std::string Situacao = "1";
    std::string Retorno = ArquivoRetorno();
    std::string XmlNFe = "sem documento";
    std::string Download;
    // Status 0 means no override, so Responder answers by operation.
    TRespostaTeste Resposta{0, "", "", {}, 0};
    TServidorCidade s;
    // Declared after the server, hence destroyed before it, so the component goes away while the
    // city still exists. current_test_info() is non-null here because the fixture is built while
    // its test is the current one.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The remittance

TEST_F(Barueri, BarueriRemittanceFollowsTheRecordTable) {
    // The first note stays plain, while the second gathers the cases: decimals, retained taxes, a
    // punctuated CPF, accents, an overlong text and two items. In that way each special value has
    // an ordinary record beside it in the same file.
    TNFSe& um = NovaNota("123");
    TNFSe& dois = NovaNota("124");
    dois.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(2.5);
    dois.Servico.Valores.ValorIr = rtl::Currency::FromDouble(0.15);
    dois.Servico.Valores.ValorCsll = rtl::Currency::FromDouble(0.05);
    dois.Servico.Valores.ValorPis = rtl::Currency::FromDouble(0.02);
    // PIS has a value but is marked as not retained. It gets no type 3 line, yet its 2 cents are
    // in the RPS's total: 15 + 5 + 2 gives the 22 expected below.
    dois.Servico.Valores.RetidoPis = snNao;
    dois.Tomador.IdentificacaoTomador.CpfCnpj = "529.982.247-25";
    dois.Tomador.RazaoSocial = "Tomador com nome acentuado: João Ção";
    // The literal is split after \xa9 because a hexadecimal escape swallows the following hex
    // digits, and d is one. The replacement has 9 bytes but 8 characters, so the text holds 1199
    // characters, still well over the 1000 that the field takes.
    dois.Servico.Discriminacao = std::string(1200, 'x').replace(0, 9, "a|b;c" "\xc3\xa9" "d|");
    TItemServicoCollectionItem& i1 = dois.Servico.ItemServico.New();
    // With two items the quantity written is that of the first one cut to a whole number, 3.7
    // giving 000003. The first note has a single item of 5 and gets 000001.
    i1.Quantidade = 3.7;
    dois.Servico.ItemServico.New().Quantidade = 1;
    um.Servico.ItemServico.New().Quantidade = 5;
    um.Tomador.Endereco.CodigoPais = 1058;

    // Makes ; the line-break mark, so "a|b;c" leaves as "a|b|c". It must be set before the file is
    // built.
    a.Componente.Configuracoes().WebServices().QuebradeLinha = ";";
    // Builds the text straight from the provider, without sending. The saved sample is the very
    // file that python then reads, so it can be opened to see what a failing check is about.
    const std::string arquivo = Provedor().ArquivoRemessa();
    const std::string caminho = rtl::teste::GuardarAmostra("nfse/ISSBarueri", "remessa.txt", arquivo);
    auto c = Conferir(a.Pasta, caminho);
    EXPECT_EQ(c["cab.im"], "1234567");
    // Equal to the first note's RPS number, filled with zeros to the eleven characters that the
    // header reserves.
    EXPECT_EQ(c["cab.id"], "00000000123");
    EXPECT_EQ(c["1.tipo"], "2RPS");
    EXPECT_EQ(c["1.serie"], "A");
    EXPECT_EQ(c["1.numero"], "0000000123");
    EXPECT_EQ(c["1.data"], "20240305");
    EXPECT_EQ(c["1.hora"], "102030");
    EXPECT_EQ(c["1.situacao"], "E");
    EXPECT_EQ(c["1.motivo"], "");
    EXPECT_EQ(c["1.local"], "1");
    EXPECT_EQ(c["1.vias"], "2");
    EXPECT_EQ(c["1.endereco"], "Rua da Prestação") << "widths count characters";
    EXPECT_EQ(c["1.quantidade"], "000001") << "one item: 1 whatever its quantity";
    EXPECT_EQ(c["1.valor"], "000000000000100");
    EXPECT_EQ(c["1.retencoes"], "000000000000000");
    EXPECT_EQ(c["1.estrangeiro"], "2");
    EXPECT_EQ(c["1.pais"], "") << "a Brazilian taker's own country is not written";
    EXPECT_EQ(c["1.indicador"], "2");
    EXPECT_EQ(c["1.documento"], "11222333000181");
    EXPECT_EQ(c["1.email"], "cliente@teste.br");
    EXPECT_EQ(c["2.quantidade"], "000003") << "two items: the first one's, truncated";
    EXPECT_EQ(c["2.valor"], "000000000000250");
    EXPECT_EQ(c["2.retencoes"], "000000000000022");
    EXPECT_EQ(c["2.indicador"], "1");
    // The dots and the dash are dropped and the 11 digits are set to the right of a 14-character
    // field, hence three spaces in front.
    EXPECT_EQ(c["2.documento"], "   52998224725");
    EXPECT_EQ(c["2.retido01"], "000000000000015");
    EXPECT_EQ(c.count("2.retido02"), 0u) << "PIS not retained";
    EXPECT_EQ(c["2.retido04"], "000000000000005");
    EXPECT_EQ(c["2.discriminacao"].substr(0, 9), "a|b|c\xc3\xa9" "d|") << "the line-break mark travels as |";
    // Type 3 lines don't enter this count: the file has six lines, two of them retained taxes, and
    // the batch test below also gets 4 with two notes and no retained tax. The script checks the
    // trailer's sums itself but not this number, so it is compared here.
    EXPECT_EQ(c["fim.qtd"], "4");
    EXPECT_EQ(c["fim.servicos"], "000000000000350");
    EXPECT_EQ(c["fim.retencoes"], "000000000000022");
    // The retained taxes follow their RPS in order IR, PIS, COFINS, CSLL.
    const auto linhas = rtl::SplitString(arquivo, "\r\n");
    // Guards the indexes used next. With two notes the order is header, RPS 123, RPS 124, IR, CSLL
    // and trailer, which puts the trailer at index 5.
    ASSERT_GE(linhas.size(), 6u);
    EXPECT_TRUE(rtl::StartsStr("301", linhas[3]));
    EXPECT_TRUE(rtl::StartsStr("304", linhas[4]));
    EXPECT_TRUE(rtl::StartsStr("9", linhas[5]));
}

TEST_F(Barueri, BarueriRecordEdgeCases) {
    // One change to the plain note and the slice of record 2 it must produce. Posicao counts from
    // 1, as the record table does, and a slice may span several fields: at 499 with length 6 it
    // covers estrangeiro, pais, exportacao and indicador, so "2   22" is 2, three blanks, 2 and 2.
    struct Caso {
        const char* Nome;
        std::function<void(TNFSe&)> Mudar;
        size_t Posicao, Tamanho;
        std::string Esperado;
    } casos[] = {
        {"9,99", [](TNFSe& n) { n.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(9.99); }, 464, 15,
         "000000000000999"},
        {"zero", [](TNFSe& n) { n.Servico.Valores.ValorServicos = 0; }, 464, 15, "000000000000000"},
        {"CNPJ", [](TNFSe&) {}, 499, 6, "2   22"},
        {"sem documento", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); }, 499, 6, "1   21"},
        {"cancelado",
         [](TNFSe& n) {
             // The slice from 40 reads C, the code 01, the number 77 in 7 characters, the series E
             // in 5, the date 20240305 and the first two letters of the reason: 1 + 2 + 7 + 5 + 8
             // + 2 = 25. The date expected is the note's emission date; no other one is set here.
             n.StatusRps = srCancelado;
             n.CodigoCancelamento = "01";
             n.Numero = "77";
             n.SeriePrestacao = "E";
             n.MotivoCancelamento = "Extravio";
         },
         40, 25, "C0177     E    20240305Ex"},
        {"estrangeiro",
         [](TNFSe& n) {
             // A country other than Brazil's turns the taker into a foreign one: 1, the country as
             // 063, 2, indicator 1, then the document. Just the digits of "X12" remain, set to the
             // right of 14 characters.
             n.Tomador.IdentificacaoTomador.CpfCnpj = "X12";
             n.Tomador.Endereco.CodigoPais = 63;
         },
         499, 20, "106321            12"},
        {"vias públicas, fora", [](TNFSe& n) {
             // Position 252 tells the place of the service and 253 the public way, so "21" is
             // outside the city and on a public way. In the plain note of the remittance test the
             // same two positions hold 1 and 2.
             n.Servico.PrestadoEmViasPublicas = snSim;
             n.Servico.LocalPrestacao = lpForaMunicipio;
         }, 252, 2, "21"},
        {"1200 caracteres", [](TNFSe& n) { n.Servico.Discriminacao = std::string(1200, 'y'); }, 1961, 10,
         std::string(10, 'y')},
    };
    for (const Caso& c : casos) {
        // A new note for each case, so that a change made by one of them, such as a cancelled
        // status, can't leak into the next.
        TNFSe n;
        PreencherNota(n, "123");
        c.Mudar(n);
        std::string alertas;
        const std::string t = a.Escrever(n, &alertas);
        const std::string linha = t.substr(0, t.find("\r\n"));
        // Counted in characters because the address "Rua da Prestação" makes the line longer in
        // bytes than in positions.
        EXPECT_EQ(Caracteres(linha), 1970u) << c.Nome;
        EXPECT_EQ(Trecho(linha, c.Posicao, c.Tamanho), c.Esperado) << c.Nome;
        EXPECT_EQ(t.size(), linha.size() + 2) << c.Nome << ": no retained tax, one line";
    }
    TNFSe n;
    PreencherNota(n, "123");
    const std::string normal = a.Escrever(n);
    // The 202 positions from 41 to 242 are the cancellation fields (2 + 7 + 5 + 8 + 180). They
    // must stay blank for a normal RPS. The byte offset is right because what comes before them is
    // ASCII.
    EXPECT_EQ(normal.substr(40, 202), std::string(202, ' '));
}

TEST_F(Barueri, BarueriNumbersTooLongAreRefused) {
    // Eight digits would fit the record's ten positions, but the city's text for code 204 gives
    // 0009999999 as the highest number, that is, seven digits.
    NovaNota("12345678");
    a.Componente.EmitirLote("1");
    // A reference to the service's own response object, so after the second EmitirLote it shows
    // that call's result. The count of 1 then also proves that the first call's error was cleared.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "X006");
    EXPECT_TRUE(Contem(e.Erros[0].Descricao, "Número do RPS")) << e.Erros[0].Descricao;
    // The number is put right first, so that the value is the one thing left to refuse.
    a.Componente.NotasFiscais()[0].NFSe().IdentificacaoRps.Numero = "123";
    // 1e13 reais are 1e15 cents, a number of 16 digits for a field of 15.
    a.Componente.NotasFiscais()[0].NFSe().Servico.Valores.ValorServicos = rtl::Currency::FromDouble(1e13);
    a.Componente.EmitirLote("1");
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_TRUE(Contem(e.Erros[0].Descricao, "Valor do Serviço")) << e.Erros[0].Descricao;
    EXPECT_TRUE(s.Recebidas().empty()) << "nothing sent";
}

// ---------------------------------------------------------------------------
// Reading

TEST_F(Barueri, BarueriReadsReturnFileAndXml) {
    // The return file goes through the same Ler as the XML further down, so the reader has to
    // recognise the format from the content.
    const auto n = a.Ler(ArquivoRetorno());
    EXPECT_EQ(n->tpXML, txmlNFSe);
    EXPECT_EQ(n->Numero, "000077");
    EXPECT_EQ(n->DataEmissao, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0));
    EXPECT_EQ(n->CodigoVerificacao, "ABCD1234");
    EXPECT_EQ(n->IdentificacaoRps.Numero, "0000000123");
    EXPECT_EQ(n->TipoTributacaoRPS, ttTribforaMun);
    EXPECT_EQ(n->SituacaoNfse, snCancelado);
    EXPECT_TRUE(n->NfseCancelamento.Sucesso);
    EXPECT_EQ(n->Tomador.RazaoSocial, "Cliente & Filhos") << "read before any XML normalisation";
    // The | of the file becomes CR LF, the reverse of what the remittance does with the line-break
    // mark.
    EXPECT_EQ(n->Servico.Discriminacao, "linha 1\r\nlinha 2");
    const TValores& v = n->Servico.Valores;
    EXPECT_EQ(v.IssRetido, stRetencao);
    EXPECT_EQ(v.ValorIr, rtl::Currency::FromDouble(1.5));
    // The file has one type 3 and two type 4 lines. The 01 line fills the IR of the note and the
    // VN line the total of the item already read, so neither adds an item.
    ASSERT_EQ(n->Servico.ItemServico.Count(), 1);
    EXPECT_EQ(n->Servico.ItemServico[0].ValorUnitario, rtl::Currency(175));
    EXPECT_EQ(n->Servico.ItemServico[0].ValorTotal, rtl::Currency(400)) << "the VN record";
    EXPECT_DOUBLE_EQ(n->Servico.ItemServico[0].Aliquota, 5);
    EXPECT_EQ(n->Servico.CodigoMunicipio, "701");
    EXPECT_EQ(a.Ler(ArquivoRetorno("      "))->DataEmissao, rtl::EncodeDate(2024, 3, 5)) << "blank time";

    const auto x = a.Ler(CompNfe("77"));
    EXPECT_EQ(x->Numero, "77");
    EXPECT_EQ(x->SeriePrestacao, "E");
    // The fraction of a second is kept, whereas the return file's time goes no finer than seconds.
    EXPECT_EQ(x->DataEmissao, rtl::EncodeDateTime(2024, 3, 5, 10, 11, 12, 345));
    EXPECT_EQ(x->Prestador.RazaoSocial, "Empresa & Cia");
    EXPECT_EQ(x->Prestador.IdentificacaoPrestador.CpfCnpj, "12345678000195");
    EXPECT_EQ(x->IdentificacaoRps.Numero, "123");
    EXPECT_EQ(x->Competencia, rtl::EncodeDate(2024, 3, 1));
    EXPECT_EQ(x->Servico.Discriminacao, "linha 1\r\nlinha 2");
    EXPECT_EQ(x->Servico.Valores.IssRetido, stRetencao);
    EXPECT_EQ(x->Servico.Valores.ValorServicos, rtl::Currency(350));
    EXPECT_EQ(x->Tomador.IdentificacaoTomador.CpfCnpj, "52998224725");
    EXPECT_EQ(x->Servico.Valores.ValorLiquidoNfse, rtl::Currency::FromDouble(332.5));
    // No status field is in this XML; the note counts as cancelled because it has the
    // CancelamentoNFe group.
    EXPECT_EQ(x->SituacaoNfse, snCancelado);
    EXPECT_EQ(x->MotivoCancelamento, "Erro");

    // A type 4 before any type 3, an empty text: errors.
    for (const std::string& ruim : {Linha(18, {{1, "4"}, {2, "01"}}), std::string()}) {
        TNFSe t;
        auto leitor = Provedor().NovoLeitorXml(t);
        // The reader is used directly here, so that the text reaches LerXml as it is and the
        // exception comes from there.
        leitor->Arquivo = ruim;
        EXPECT_ANY_THROW(leitor->LerXml()) << ruim;
    }

    // The largest value the 15-digit fields hold, in cents, is read exactly;
    // a number beyond them (an exponent) is refused, not wrapped.
    const auto trocar = [](std::string t, const std::string& de, const std::string& para) {
        // Changes the first occurrence. Both texts must have the same length, since the return
        // file is read by position and a shift would spoil the fields after it. If de isn't found,
        // replace throws std::out_of_range.
        return t.replace(t.find(de), de.size(), para);
    };
    const std::string maximo = "999999999999999";
    // The raw unit of Currency is a ten-thousandth, so cents are multiplied by 100. The product,
    // about 1e17, fits in 64 bits, while a double couldn't hold all its digits.
    const rtl::Currency reais = rtl::Currency::FromRaw(999999999999999LL * 100);
    const auto m = a.Ler(trocar(trocar(ArquivoRetorno(), "000000000017500", maximo), "000000000000150", maximo));
    EXPECT_EQ(m->Servico.ItemServico[0].ValorUnitario, reais);
    EXPECT_EQ(m->Servico.Valores.ValorIr, reais);
    // The ten spaces bring the replacement to the 15 characters of the field it takes the place
    // of.
    EXPECT_ANY_THROW(a.Ler(trocar(ArquivoRetorno(), "000000000017500", "1e400          ")));
}

TEST_F(Barueri, BarueriReturnCodes) {
    struct Caso {
        const char *Codigo, *Descricao, *Correcao;
    } casos[] = {
        {"204", "Número de RPS não Informado ou inválido. Numeração máxima permitida 0009999999",
         "Informar o Número do RPS"},
        {"216", "Código de Atividade não encontrada na base da PMB", "Informar Código de Atividade Válido"},
        {"700", "Quantidade de RPS superior ao padrão", "Enviar um arquivo com no máximo 1000 RPS"},
        {"999", "Desconhecido", "Desconhecido"},
        {"777", "Desconhecido", "Desconhecido"},
    };
    for (const Caso& c : casos) {
        // A code without an entry of its own still gives a text, "Desconhecido" in both fields, so
        // an error built from it isn't left blank.
        const TRetornoBarueri r = RetornoBarueri(c.Codigo);
        EXPECT_EQ(r.Descricao, c.Descricao) << c.Codigo;
        EXPECT_EQ(r.Correcao, c.Correcao) << c.Codigo;
    }
}

// ---------------------------------------------------------------------------
// The provider against the fake city

TEST_F(Barueri, BarueriBatchSentQueriedAndFetched) {
    NovaNota("123").Servico.Valores.ValorServicos = 1;
    NovaNota("124").Servico.Valores.ValorServicos = rtl::Currency::FromDouble(2.5);
    // Set before the emission because EmitirLote doesn't stop at the receipt: it goes on to query
    // the batch and download the NFS-e within the same call.
    XmlNFe = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + Prestado("77");
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P123");
    const TRequisicaoTeste q = Recebida("NFeLoteEnviarArquivo");
    EXPECT_TRUE(Contem(q.Cabecalho("Content-Type"), "application/soap+xml")) << q.Cabecalho("Content-Type");
    // Compared as one run of text, so the order of the elements is checked along with their
    // values. The comparison stops at the opening of ArquivoRPSBase64; what follows is decoded and
    // checked by python below.
    EXPECT_TRUE(Contem(q.Corpo, "<nfe:NFeLoteEnviarArquivo><nfe:VersaoSchema>1</nfe:VersaoSchema><nfe:MensagemXML>"
                                "<![CDATA[<NFeLoteEnviarArquivo xmlns=\"" + Ns + "\"><InscricaoMunicipal>1234567"
                                "</InscricaoMunicipal><CPFCNPJContrib>12345678000195</CPFCNPJContrib><NomeArquivoRPS>"
                                "Rps-0123.txt</NomeArquivoRPS><ApenasValidaArq>false</ApenasValidaArq>"
                                "<ArquivoRPSBase64>"))
        << q.Corpo;
    const std::string arquivo = Arquivo(q);
    const std::string caminho = rtl::teste::GuardarAmostra("nfse/ISSBarueri", "lote-remessa.txt", arquivo);
    rtl::teste::GuardarAmostra("nfse/ISSBarueri", "lote-envelope.xml", q.Corpo);
    auto c = Conferir(a.Pasta, caminho);
    EXPECT_EQ(c["fim.qtd"], "4");
    EXPECT_EQ(c["fim.servicos"], "000000000000350");
    EXPECT_EQ(c["fim.retencoes"], "000000000000000");
    EXPECT_EQ(a.Arquivos("-rps.txt").size(), 2u) << "each RPS saved as text";

    // The batch query that follows: the return file, the NFS-e fetched as XML.
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    // No batch query was called by the test, so a filled response here shows that the emission
    // made it.
    ASSERT_TRUE(l.Sucesso) << l.Erros.Texto();
    EXPECT_EQ(l.NumeroRps, "00000000123");
    EXPECT_EQ(l.Situacao, "1");
    EXPECT_EQ(l.DescSituacao, "Arquivo Importado");
    EXPECT_EQ(l.Protocolo, "ABCD1234");
    EXPECT_EQ(l.NumeroNota, "000077");
    EXPECT_EQ(l.SerieNota, "E");
    EXPECT_EQ(l.Data, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0));
    // The address is put together from the configured base and two values of the return file: the
    // verification code and the taker's document. Download, set by the route, then confirms that
    // it was really requested.
    EXPECT_EQ(l.Link, s.Url("/nfe/xmlNFe.ashx") + "?codigoautenticidade=ABCD1234&numdoc=52998224725");
    EXPECT_EQ(Download, "ABCD1234 52998224725");
    TNotaFiscal* nota = a.Componente.NotasFiscais().FindByRps("123");
    ASSERT_NE(nota, nullptr);
    // The XML says 77 and the return file 000077, so the number tells which of the two the note
    // was read from.
    EXPECT_EQ(nota->NFSe().Numero, "77") << "read from the XML fetched";
    EXPECT_EQ(nota->NFSe().CodigoVerificacao, "CV77");

    // Without the XML the return file itself is read.
    XmlNFe.clear();
    // The argument is the name of the return file, the value that the situation query below gives
    // back as Protocolo.
    a.Componente.ConsultarLoteRps("RET123.txt");
    ASSERT_TRUE(l.Sucesso) << l.Erros.Texto();
    // Six digits with zeros, as the return file has them. The note is still found by 123 although
    // the file writes its RPS number as 0000000123.
    EXPECT_EQ(a.Componente.NotasFiscais().FindByRps("123")->NFSe().Numero, "000077");

    // The situation of the remittance.
    struct Sit {
        const char *Codigo, *Descricao;
    } sits[] = {{"1", "Arquivo Importado"}, {"2", "Arquivo com Erros"}, {"-1", "Em Processamento"},
                {"9", "Aguardando Processamento"}};
    for (const Sit& t : sits) {
        // Responder puts this value into its next answer, so one route serves the four situations.
        Situacao = t.Codigo;
        a.Componente.ConsultarSituacao("P123");
        const TNFSeConsultaSituacaoResponse& r = a.Componente.WebService().ConsultaSituacao;
        ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
        EXPECT_EQ(r.DescSituacao, t.Descricao) << t.Codigo;
        // The response's Protocolo isn't the P123 that was asked about but the name of the return
        // file, which is what the batch query needs next. NumeroRps likewise takes the
        // CodigoRemessa of the answer.
        EXPECT_EQ(r.Protocolo, "RET123.txt");
        EXPECT_EQ(r.NumeroRps, "123");
    }
    rtl::teste::GuardarAmostra("nfse/ISSBarueri", "consulta-situacao.xml", Recebida("NFeLoteStatusArquivo").Corpo);
    EXPECT_TRUE(Contem(Recebida("NFeLoteStatusArquivo").Corpo, "<ProtocoloRemessa>P123</ProtocoloRemessa>"));
}

TEST_F(Barueri, BarueriRejectedFileCancellationAndServicesTaken) {
    // A rejected remittance: its line followed by the codes.
    NovaNota("123");
    // A rejected file is the remittance coming back: the header is 25 characters wide as when
    // sent, and record 2 has its 1970 characters before the codes begin. The codes are parted by
    // both a semicolon and a space to show that either one separates them.
    Retorno = Linha(25, {{1, "1"}, {2, "1234567"}, {9, "PMB002"}, {15, "00000000123"}}) + "\r\n" +
              Linha(1970, {{1, "2RPS"}}) + "204;216 777\r\n";
    a.Componente.ConsultarLoteRps("RET123.txt");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_FALSE(l.Sucesso);
    // Stops the test here if the codes were split differently, since the next lines index the list
    // up to 2.
    ASSERT_EQ(l.Erros.Count(), 3) << l.Erros.Texto();
    EXPECT_EQ(l.Erros[0].Codigo, "204");
    EXPECT_EQ(l.Erros[0].Descricao, "Número de RPS não Informado ou inválido. Numeração máxima permitida 0009999999");
    EXPECT_EQ(l.Erros[1].Codigo, "216");
    EXPECT_EQ(l.Erros[1].Descricao, "Código de Atividade não encontrada na base da PMB");
    EXPECT_EQ(l.Erros[2].Correcao, "Desconhecido");
    // The header is still read when the file is rejected, so the remittance stays identifiable.
    // The situation is left empty, there being none in this answer.
    EXPECT_EQ(l.NumeroRps, "00000000123");
    EXPECT_TRUE(l.Situacao.empty());

    // The cancellation: the note's records only, with "C".
    TInfCancelamento k;
    k.NumeroNFSe = "77";
    k.CodCancelamento = "01";
    k.MotCancelamento = "Extravio";
    a.Componente.SolicitarCancelamento(k);
    const TNFSeCancelaNFSeResponse& cr = a.Componente.WebService().CancelaNFSe;
    ASSERT_TRUE(cr.Sucesso) << cr.Erros.Texto();
    EXPECT_EQ(cr.Protocolo, "P123");
    const TRequisicaoTeste q = Recebida("NFeLoteEnviarArquivo");
    EXPECT_TRUE(Contem(q.Corpo, "<NomeArquivoRPS>Rps-Canc-77.txt</NomeArquivoRPS>")) << q.Corpo;
    const std::string canc = Arquivo(q);
    rtl::teste::GuardarAmostra("nfse/ISSBarueri", "cancelamento.txt", canc);
    ASSERT_TRUE(rtl::EndsStr("\r\n", canc)) << canc;
    // 1970 characters of the record plus CR and LF. A header would add 27 and a trailer 40.
    ASSERT_EQ(Caracteres(canc), 1972u) << "one record 2, no header nor trailer";
    // Offset 39 is position 40 of the table: the situation C and the two-digit code. Offset 62 is
    // position 63, where the reason starts.
    EXPECT_EQ(canc.substr(39, 3), "C01");
    EXPECT_EQ(canc.substr(62, 8), "Extravio");
    TInfCancelamento vazio;
    a.Componente.SolicitarCancelamento(vazio);
    EXPECT_EQ(cr.Erros.Count(), 3) << "X108, X109 and X110 together: " << cr.Erros.Texto();
    // A receipt without the remittance's protocol took nothing.
    Resposta = Soap12("NFeLoteEnviarArquivo",
                      "<NFeLoteEnviarArquivoResposta xmlns=\"" + Ns + "\">" + Ok + "</NFeLoteEnviarArquivoResposta>");
    // The same request that succeeded above now fails, though the answer still says OK200: the
    // success message alone isn't accepted as proof of a cancellation.
    a.Componente.SolicitarCancelamento(k);
    EXPECT_FALSE(cr.Sucesso);
    EXPECT_TRUE(Contem(cr.Erros.Texto(), "X204 - O provedor não confirmou o cancelamento: a resposta não traz o "
                                         "protocolo da remessa (ProtocoloRemessa); a NFS-e continua autorizada."))
        << cr.Erros.Texto();
    // Gives the choice of answer back to Responder. Without this the query that follows would
    // receive the cancellation's receipt.
    Resposta.Status = 0;

    // Services taken: only the page, then the notes of the list.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    // The filter is the service's own object, reached by reference, so it is filled in place and
    // ConsultarComFiltro needs no argument.
    i.tpConsulta = tcServicoTomado;
    i.Pagina = 1;
    a.Componente.ConsultarComFiltro();
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    const std::string consulta = Recebida("ConsultaNFeRecebidaPeriodo").Corpo;
    rtl::teste::GuardarAmostra("nfse/ISSBarueri", "consulta-tomados.xml", consulta);
    EXPECT_TRUE(Contem(consulta, "<NFeRecebidaPeriodo xmlns=\"" + Ns + "\"><Pagina>1</Pagina></NFeRecebidaPeriodo>"))
        << consulta;
    // Two and not three: the note loaded at the start of the test is no longer in the list once
    // the query has filled it.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    EXPECT_EQ(a.Componente.NotasFiscais().FindByNFSe("78")->NFSe().CodigoVerificacao, "CV78");
}

TEST_F(Barueri, BarueriRefusalsAndBadAnswers) {
    // Gives "" when there is no error, so a call that wrongly succeeded fails the comparison
    // instead of indexing an empty list.
    auto primeiro = [](const TNFSeWebserviceResponse& r) { return r.Erros.Empty() ? std::string() : r.Erros[0].Codigo; };
    a.Componente.ConsultarSituacao("");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaSituacao), "X101");
    a.Componente.ConsultarLoteRps("");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaLoteRps), "X101");
    // No note was loaded in this test, so there is nothing to emit and the refusal is X002.
    a.Componente.EmitirLote("1");
    EXPECT_EQ(primeiro(a.Componente.WebService().Emite), "X002");
    // The three calls were refused before any request went out.
    EXPECT_TRUE(s.Recebidas().empty());

    // Four ways in which the situation query can go wrong: an error listed by the city, whose own
    // code is kept; a success without the ListaNfeArquivosRPS group; a SOAP fault; and a plain
    // text that isn't XML, although its status is 200.
    struct Caso {
        TRespostaTeste Resposta;
        const char* Codigo;
    } casos[] = {
        {Soap12("NFeLoteStatusArquivo", "<NFeLoteStatusArquivoResposta xmlns=\"" + Ns +
                                            "\"><ListaMensagemRetorno><Codigo>E1</Codigo><Mensagem>Protocolo "
                                            "inexistente</Mensagem><Correcao>Informe outro</Correcao>"
                                            "</ListaMensagemRetorno></NFeLoteStatusArquivoResposta>"),
         "E1"},
        {Soap12("NFeLoteStatusArquivo", "<NFeLoteStatusArquivoResposta xmlns=\"" + Ns + "\">" + Ok +
                                            "</NFeLoteStatusArquivoResposta>"),
         "X201"},
        {TServidorCidade::FalhaSoap12("soap:Receiver", "Falha interna"), "X999"},
        {TRespostaTeste{200, "Serviço indisponível", "text/plain", {}, 0}, "X220"},
    };
    for (const Caso& c : casos) {
        Resposta = c.Resposta;
        a.Componente.ConsultarSituacao("P123");
        const TNFSeConsultaSituacaoResponse& r = a.Componente.WebService().ConsultaSituacao;
        EXPECT_FALSE(r.Sucesso) << c.Codigo;
        EXPECT_EQ(primeiro(r), c.Codigo) << r.Erros.Texto();
    }
    // A batch file that is no Base64.
    Resposta = Soap12("NFeLoteBaixarArquivo", "<NFeLoteBaixarArquivoResposta xmlns=\"" + Ns + "\">" + Ok +
                                                  "<ArquivoRPSBase64>não*base64</ArquivoRPSBase64>"
                                                  "</NFeLoteBaixarArquivoResposta>");
    // The answer is well formed and says OK200, so the failure can come just from decoding the
    // content. It ends as a listed error, not as an exception out of the call.
    a.Componente.ConsultarLoteRps("RET123.txt");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaLoteRps), "X201");
    EXPECT_FALSE(a.Arquivos(".xml").empty()) << "the requests were kept";
}

}  // namespace
}  // namespace barueri_teste
}  // namespace quarv::nfse
