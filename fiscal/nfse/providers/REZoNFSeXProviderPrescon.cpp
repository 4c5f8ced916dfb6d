// Prescon: SOAP 1.1 in RPC-encoded style whose string parameters carry the
// notes as JSON; the issued note comes back as XML by a plain GET. The note
// number is the service's: it is asked first (the range query), put into
// the note and sent. The token is obtained from the registration and
// password; the authorisation key is the token every other call sends.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/json/Json.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// Goes into the encodingStyle attribute that Operacao writes on each operation element.
constexpr std::string_view NsCodificacaoPrescon = "http://schemas.xmlsoap.org/soap/encoding/";
// The missing-number, registration, password and key errors are raised while a request is being
// built, before ArquivoEnvio is filled. SemTokenPrescon is the exception: it is raised on reading
// an answer.
constexpr TMensagemErro SemNumeroPrescon{
    "X999", "Número da NFSe não informado. Utilize o ConsultarNFSePorFaixa para receber o próximo número do provedor."};
constexpr TMensagemErro SemInscMunPrescon{"X129", "A inscrição municipal da empresa não foi informada: informe a \"Insc. municipal\" em Parâmetros › Dados da empresa."};
constexpr TMensagemErro SemSenhaPrescon = erros::Senha;
constexpr TMensagemErro SemChavePrescon = erros::ChaveAutorizacao;
constexpr TMensagemErro SemTokenPrescon{"X213", "Não foi retornado nenhum Token."};

// Accepts digits alone with at least one that is not zero: "125" and "0125" pass; "", "000", "-5"
// and "12a" fail. The length is not limited, so passing here does not mean the number fits an int.
bool InteiroPositivo(std::string_view s) {
    return !s.empty() && rtl::SomenteNumeros(s) == s && s.find_first_not_of('0') != std::string_view::npos;
}

// A note's date as the service writes it, "dd/mm/yyyy", a day of the
// calendar.
bool DataPresconLegivel(std::string_view t) {
    // Ten characters are the least that hold the date, and the check must come first since t[2]
    // and t[5] are read right after it. Text beyond the tenth character is ignored, so "05/03/2024
    // 10:15" is judged by its first ten.
    if (t.size() < 10 || t[2] != '/' || t[5] != '/') return false;
    const std::string_view d = t.substr(0, 2), m = t.substr(3, 2), a = t.substr(6, 4);
    // std::stoi throws on text without digits and skips leading blanks or a sign, so the three
    // pieces must be pure digits before they are converted below.
    if (rtl::SomenteNumeros(d) != d || rtl::SomenteNumeros(m) != m || rtl::SomenteNumeros(a) != a) return false;
    rtl::TDateTime r = 0;
    // The calendar has the last word: "31/02/2024" has the right shape and digits but is refused
    // here. The encoded date itself is dropped, as the caller needs just the yes or no.
    return rtl::TryEncodeDate(std::stoi(std::string(a)), std::stoi(std::string(m)), std::stoi(std::string(d)), r);
}

// The text after `marca`, trimmed, up to the next blank ("" without one).
std::string DepoisDe(const std::string& texto, std::string_view marca) {
    const size_t i = texto.find(marca);
    if (i == std::string::npos) return {};
    const std::string resto(rtl::TrimLeft(std::string_view(texto).substr(i + marca.size())));
    const size_t b = resto.find(' ');
    return b == std::string::npos ? std::string() : resto.substr(0, b);
}

// Field name behind an "S" code of the service, "" for a code outside the table.
// TraduzirMensagemPrescon relies on that "" to go on to its other codes, so S045 or S9999 must not
// be entered here.
std::string CampoPrescon(std::string_view codigo) {
    static const std::pair<const char*, const char*> campos[] = {
        {"S001", "NumeroNota"}, {"S002", "NumeroNota"}, {"S003", "DataEmissao"}, {"S004", "NomeTomador"},
        {"S005", "tipoDocTomador"}, {"S006", "documentoTomador"}, {"S007", "InscricaoEstadualTomador"},
        {"S008", "logradouroTomador"}, {"S009", "numeroTomador"}, {"S010", "complementoTomador"},
        {"S011", "bairroTomador"}, {"S012", "cidadeTomador"}, {"S013", "ufTomador"}, {"S014", "PAISTomador"},
        {"S015", "emailTomador"}, {"S016", "logradouroServico"}, {"S017", "CEPTomador"}, {"S018", "numeroServico"},
        {"S019", "complementoServico"}, {"S020", "bairroServico"}, {"S021", "cidadeServico"}, {"S022", "ufServico"},
        {"S023", "issRetido"}, {"S025", "observação"}, {"S026", "INSS"}, {"S027", "IRPJ"}, {"S028", "CSLL"},
        {"S029", "COFINS"}, {"S030", "PISPASEP"}, {"S031", "CEPServico"}, {"S032", "PAISServico"},
        {"S033", "descrição"}, {"S034", "atividade"}, {"S035", "valor"}, {"S037", "deducaoMaterial"},
    };
    // The code is a string_view, so the comparison is of the characters and not of the pointers.
    for (const auto& [c, f] : campos)
        if (codigo == c) return f;
    return {};
}

// The service's message code as its text.
std::string TraduzirMensagemPrescon(const std::string& mensagem) {
    std::string codigo = mensagem.substr(0, mensagem.find('-'));
    std::string nota;
    // DT and NF come with the note number stuck to them: "NF125-..." gives the code "NF" and nota
    // "125", which the sentence below quotes. The rest must be all digits, so that another code
    // beginning with the same letters is left whole.
    if (codigo.size() > 2 && (codigo.starts_with("DT") || codigo.starts_with("NF")) &&
        rtl::SomenteNumeros(codigo.substr(2)) == codigo.substr(2)) {
        nota = codigo.substr(2);
        codigo = codigo.substr(0, 2);
    }
    if (codigo == "L001")
        return "Usuário ou senha inválidos. Verificar com o responsável do uso do sistema se os dados de usuário e senha "
               "estão corretos";
    if (codigo == "L002") return "Erro interno. Entrar em contato com o suporte da Prescon Informaática.";
    if (codigo == "S000") return "Erro na estrutura do JSON";
    // Must stay after the S000 test and before the remaining codes; an S code found in the table
    // ends here, and the others fall through.
    if (const std::string campo = CampoPrescon(codigo); !campo.empty())
        return "Campo " + campo + " não encontrado no arquivo JSON";
    if (codigo == "DT")
        return "Erro na sequência das Data onde " + nota + " é o número da NF. Verificar com o responsável pela geração "
               "do arquivo JSON se data de emissão está de forma sequencial.";
    if (codigo == "NF")
        return "Erro na sequência das Notas Fiscais onde " + nota + " é o número da NF. Verificar com o responsável pela "
               "geração do  arquivo JSON se a numeração das notas fiscais estão de forma sequencial.";
    if (codigo == "S9999")
        return "Erro no formato do arquivo enviado. Verificar se o JSON enviado está de acordo, com os campos definidos "
               "na documentação.";
    if (codigo == "S045")
        return "Consta numeração no arquivo enviado que já foi gravada no banco de dados. Verificar o arquivo enviado, se "
               "as numerações contidas no JSON enviado encontram-se gravadas no sistema";
    if (codigo == "ATV")
        return "Consta no arquivo enviado notas onde o código de atividade mencionada não pertence a empresa. Verificar "
               "as atividades que podem ser utilizadas no envio, no menu->Relatórios->Minhas Atividades, do sistema Web.";
    // This code is compared without regard to case, unlike the ones above: "Erro" and "ERRO" both
    // match.
    if (rtl::UpperCase(codigo) == "ERRO")
        return "Ocorreu um erro no provedor, sem retorno do motivo. Entre em contato com o provedor.";
    return {};
}

}  // namespace

// Writes one note as a JSON array holding a single object, into ConteudoTxt. The keys are the
// service's field names, partly in mixed case, and must be kept letter by letter. No field is
// checked here: an empty value goes out empty, and the missing note number is caught later by
// MontarMensagemEmite.
class TNFSeW_Prescon : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Prescon"; }

    void Configuracao() override {
        // The base settings come first, so that the value set below is the one that stays.
        TNFSeWClass::Configuracao();
        FormatoItemListaServico = 3;
    }

    bool GerarXml() override {
        Configuracao();
        // Alerts, document and text are emptied first, so generating the same note again does not
        // add a second array to the earlier one.
        FAlertas.clear();
        LimparDocumento();
        ConteudoTxt.Clear();
        const TNFSe& n = *FNFSe;
        const TDadosTomador& t = n.Tomador;
        const TValores& v = n.Servico.Valores;
        const TEndereco& obra = n.ConstrucaoCivil.Endereco;
        json::TJSONArray lista;
        json::TJSONObject& o = lista.AddObject();
        // Shorthand for the money fields: the amount goes in as a Currency, not as a text
        // formatted here.
        auto valor = [&](std::string_view chave, rtl::Currency x) { o.AddPair(chave, x); };
        // Joins street type and street name; the trim removes the blank left over when either is
        // empty, so "" and "Central" give "Central" and not " Central".
        auto logradouro = [](const TEndereco& e) { return std::string(rtl::Trim(e.TipoLogradouro + " " + e.Endereco)); };
        o.AddPair("im", n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
        o.AddPair("NumeroNota", n.Numero);
        // A zero date means not filled in and is sent as "", instead of the calendar day that zero
        // would format to. The date goes out year first, while the answers bring it as dd/mm/yyyy.
        o.AddPair("DataEmissao", n.DataEmissao == 0 ? std::string() : rtl::FormatDateTime("yyyy-mm-dd", n.DataEmissao));
        o.AddPair("NomeTomador", t.RazaoSocial);
        const int tipo = t.IdentificacaoTomador.Tipo;
        // Type 1 gives "F" and type 4 gives "E"; every other value, an unset one included, falls
        // to "J".
        o.AddPair("tipoDocTomador", tipo == 1 ? "F" : tipo == 4 ? "E" : "J");
        o.AddPair("documentoTomador", t.IdentificacaoTomador.CpfCnpj);
        o.AddPair("InscricaoEstadualTomador", t.IdentificacaoTomador.InscricaoEstadual);
        o.AddPair("logradouroTomador", logradouro(t.Endereco));
        o.AddPair("numeroTomador", t.Endereco.Numero);
        o.AddPair("complementoTomador", t.Endereco.Complemento);
        o.AddPair("bairroTomador", t.Endereco.Bairro);
        o.AddPair("cidadeTomador", t.Endereco.xMunicipio);
        o.AddPair("ufTomador", t.Endereco.UF);
        o.AddPair("PAISTomador", t.Endereco.xPais);
        o.AddPair("emailTomador", t.Contato.Email);
        // The service address is the one of the construction work, not the customer's; a note
        // without a work sends these fields as they stand there.
        o.AddPair("logradouroServico", logradouro(obra));
        o.AddPair("CEPTomador", t.Endereco.CEP);
        o.AddPair("numeroServico", obra.Numero);
        o.AddPair("complementoServico", obra.Complemento);
        o.AddPair("bairroServico", obra.Bairro);
        o.AddPair("cidadeServico", obra.xMunicipio);
        o.AddPair("ufServico", obra.UF);
        // Anything other than stNormal counts as withheld, so each further kind of withholding
        // also sends "1".
        const bool retido = v.IssRetido != stNormal;
        o.AddPair("issRetido", retido ? "1" : "0");
        // "1" needs the tax withheld, and then either someone other than the customer as the one
        // responsible, or a customer in the provider's own city. Withheld by a customer of another
        // city gives "0", and so does any note without withholding, whatever the cities.
        o.AddPair("devidoNoLocal", retido && (n.Servico.ResponsavelRetencao != rtTomador ||
                                              t.Endereco.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio)
                                       ? "1"
                                       : "0");
        o.AddPair("observacao", n.OutrasInformacoes);
        valor("INSS", v.ValorInss);
        valor("IRPJ", v.ValorIr);
        valor("CSLL", v.ValorCsll);
        valor("COFINS", v.ValorCofins);
        valor("PISPASEP", v.ValorPis);
        o.AddPair("CEPServico", obra.CEP);
        o.AddPair("PAISServico", obra.CodigoPais);
        o.AddPair("descricao", n.Servico.Discriminacao);
        // The service item becomes a bare number: "01.07" turns into "0107" and then "107". An
        // item without digits, or with zeros alone, gives "", since there is then no first digit
        // to cut from.
        const std::string atividade = rtl::SomenteNumeros(n.Servico.ItemListaServico);
        const size_t z = atividade.find_first_not_of('0');
        o.AddPair("atividade", z == std::string::npos ? std::string() : atividade.substr(z));
        valor("valor", v.ValorServicos);
        o.AddPair("aliquota", v.Aliquota);
        rtl::Currency material;
        // The note must say that it deducts materials; the entries of Deducao are not looked at
        // otherwise. The search stops at the first tdMateriais entry, so later ones do not enter
        // this field.
        if (n.DeducaoMateriais == snSim)
            for (const TDeducaoCollectionItem& d : n.Servico.Deducao)
                if (d.TipoDeducao == tdMateriais) {
                    material = d.ValorDeduzir;
                    break;
                }
        valor("deducaoMaterial", material);
        valor("descontoCondicional", v.DescontoCondicionado);
        valor("descontoIncondicional", v.DescontoIncondicionado);
        valor("valorDeducao", v.ValorDeducoes);
        valor("baseCalculo", v.BaseCalculo);
        valor("valorIss", v.ValorIss);
        valor("valorTotalNota", v.ValorLiquidoNfse);
        // Simples Nacional is tested first: an issuer marked both as Simples and as MEI sends "N".
        // "E" needs MEI without Simples, and neither mark gives "".
        o.AddPair("tipoEnquadramento", n.OptanteSimplesNacional == snSim ? "N" : n.OptanteMEISimei == snSim ? "E" : "");
        o.AddPair("tipoIss", "F");
        o.AddPair("hashMd5", "");
        // The whole array is added as one entry, after every pair is in place, because ToJSON
        // takes the object as it is at that moment.
        ConteudoTxt.Add(lista.ToJSON());
        return true;
    }
};

// Reads the XML that the GET query brings into the note. Each group is optional and leaves its
// fields alone when absent, except the header: without it nothing else is read. The query's reader
// checks the header's number, date and code before this class is put to work through
// CarregarXmlNfse.
class TNFSeR_Prescon : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Prescon"; }

    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        TNFSe& n = *FNFSe;
        n.tpXML = tpXML = txmlNFSe;
        const TNo x = doc.Root();
        // The service's spelling "NfeCabecario" is tried first, then the regular one.
        // TratarXmlRetornado and the query's reader accept the same two names; a change here must
        // be made there too.
        TNo c = x.Child("NfeCabecario");
        if (c.IsNull()) c = x.Child("NfeCabecalho");
        // Without a header the result is still true and the note keeps its former data, so a true
        // result does not prove that a note was read. That is why LerRespostaConsultaNFSeporRps
        // tests for the header itself.
        if (c.IsNull()) return true;
        TValores& v = n.Servico.Valores;
        n.Numero = Texto(c, "numeroNota");
        // The service gives a single date, which serves both as issue date and as Competencia; it
        // is read day first, as DataPresconLegivel expects it.
        n.DataEmissao = n.Competencia = DataPorTipo(c, "dataEmissao", fkDatBR);
        n.CodigoVerificacao = Texto(c, "codigoAutenticacao");
        // Only "1" changes the situation; with any other text the note keeps the situation it had,
        // so reading never turns a cancelled note back to normal.
        if (Texto(c, "notacancelada") == "1") n.SituacaoNfse = snCancelado;
        if (const TNo p = x.Child("DadosPrestador"); !p.IsNull()) {
            TDadosPrestador& d = n.Prestador;
            d.RazaoSocial = d.NomeFantasia = Texto(p, "razaoSocial");
            d.IdentificacaoPrestador.CpfCnpj = Texto(p, "documento");
            d.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "im");
            d.Endereco.Endereco = Texto(p, "endereco");
            d.Endereco.Numero = Texto(p, "numero");
            d.Endereco.Complemento = Texto(p, "complemento");
            d.Endereco.Bairro = Texto(p, "bairro");
            d.Endereco.xMunicipio = Texto(p, "municipio");
            d.Endereco.UF = Texto(p, "uf");
            d.Endereco.CEP = Texto(p, "cep");
            d.Contato.Telefone = Texto(p, "tel");
        }
        if (const TNo t = x.Child("DadosTomador"); !t.IsNull()) {
            TDadosTomador& d = n.Tomador;
            d.RazaoSocial = d.NomeFantasia = Texto(t, "razaoSocial");
            d.IdentificacaoTomador.CpfCnpj = Texto(t, "documento");
            d.IdentificacaoTomador.InscricaoEstadual = Texto(t, "ie");
            d.Endereco.Endereco = Texto(t, "logradouro");
            d.Endereco.Numero = Texto(t, "numero");
            d.Endereco.Complemento = Texto(t, "complemento");
            d.Endereco.Bairro = Texto(t, "bairro");
            d.Endereco.xMunicipio = Texto(t, "cidade");
            d.Endereco.UF = Texto(t, "uf");
            d.Endereco.CEP = Texto(t, "cep");
            d.Contato.Email = Texto(t, "email");
        }
        if (const TNo p = x.Child("DadosPrestador"); !p.IsNull()) {
            TEndereco& e = n.ConstrucaoCivil.Endereco;
            e.Endereco = Texto(p, "logradouro");
            e.Numero = Texto(p, "numero");
            e.Complemento = Texto(p, "complemento");
            e.Bairro = Texto(p, "bairro");
            e.xMunicipio = Texto(p, "cidade");
            e.UF = Texto(p, "uf");
            e.CEP = Texto(p, "cep");
            e.xPais = Texto(p, "pais");
        }
        if (const TNo s = x.Child("DetalhesServico"); !s.IsNull()) {
            n.Servico.ItemListaServico = Texto(s, "codigo");
            n.Servico.Discriminacao = RestaurarQuebras(Texto(s, "descricao"));
            // Must follow the line above: the items are taken from the description with its line
            // breaks already restored.
            LerItensDiscriminacao(n.Servico.Discriminacao);
            v.ValorServicos = Moeda(s, "valorServico");
            // The rate may come as "5.00%": the mark dropped, the point a comma.
            const std::string a = rtl::StringReplace(rtl::StringReplace(Texto(s, "aliquota"), "%", "", rtl::rfReplaceAll),
                                                     ".", ",", rtl::rfReplaceAll);
            v.Aliquota = TextoParaDecimal(a, "aliquota");
            v.ValorInss = Moeda(s, "inss");
            v.ValorIr = Moeda(s, "ir");
            v.ValorCsll = Moeda(s, "csll");
            v.ValorCofins = Moeda(s, "cofins");
            v.ValorPis = Moeda(s, "pispasep");
            // The sum is made here from the five amounts just read, so it must come after them:
            // 11.00, 15.00, 10.00, 30.00 and 6.50 give 72.50.
            v.SomaRetencoesFederais = v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCofins + v.ValorPis;
            // Only "0" reads as not withheld; any other text counts as withheld.
            v.IssRetido = Texto(s, "issretido") == "0" ? stNormal : stRetencao;
            n.OutrasInformacoes = RestaurarQuebras(Texto(s, "obs"));
        }
        if (const TNo t = x.Child("Totais"); !t.IsNull()) {
            v.DescontoCondicionado = Moeda(t, "descontoCondicional");
            v.DescontoIncondicionado = Moeda(t, "descontoIncondicional");
            v.ValorDeducoes = Moeda(t, "valorDeducao");
            v.BaseCalculo = Moeda(t, "BaseCalculo");
            v.ValorIss = Moeda(t, "valorIss");
            v.ValorServicos = Moeda(t, "valorLiquidoNota");
            // An entry is created only for an amount above zero, so a note without material
            // deduction gets no empty item. It has the type that the writer looks for when it
            // fills deducaoMaterial.
            if (const rtl::Currency m = Moeda(t, "deducaoMaterial"); m > 0) {
                TDeducaoCollectionItem& d = n.Servico.Deducao.New();
                d.TipoDeducao = tdMateriais;
                d.ValorDeduzir = m;
            }
        }
        ObterLink();
        return true;
    }

private:
    using TNo = xml::TXmlNode;
};

// Carries the calls to the service. The SOAP ones receive in the message the operation element
// that the provider already built with Operacao, and go through Chamar; the query by code is the
// one that sends no envelope. The header argument is not used by any of them.
class TREZoNFSeXWebservicePrescon : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

    using TParametros = std::vector<std::pair<std::string, std::string>>;

    std::string GerarToken(const std::string&, const std::string& m) override { return Chamar("getToken", m); }
    std::string Recepcionar(const std::string&, const std::string& m) override { return Chamar("setInvoice", m); }
    // Both batch services call the same operation; NovoWebservice gives them the same address as
    // well.
    std::string RecepcionarSincrono(const std::string&, const std::string& m) override { return Chamar("setInvoice", m); }
    std::string ConsultarNFSePorFaixa(const std::string&, const std::string& m) override {
        return Chamar("getNextInvoice", m);
    }
    std::string CancelarNFSe(const std::string&, const std::string& m) override { return Chamar("setCancelNfeOnly", m); }
    // The note's XML by its verification code: a plain GET.
    std::string ConsultarNFSeRps(const std::string&, const std::string& codigo) override {
        DadosMsg = codigo;
        MetodoHttp = "GET";
        // URL is changed in place: an address that already has a '?' continues with '&', so
        // parameters set in the configured address are kept.
        URL += (URL.find('?') == std::string::npos ? "?" : "&") + std::string("codigo=") + CodificarParaUrl(codigo) +
               "&nome=xml";
        return Executar("", "", {}, {});
    }
    // The token the service returns is masked in the saved answers.
    void ArquivarRespostaSoap(const std::string& r) override { TREZoNFSeXWebserviceSoap11::ArquivarRespostaSoap(SemToken(r)); }
    void ArquivarResposta(const std::string& r) override { TREZoNFSeXWebserviceSoap11::ArquivarResposta(SemToken(r)); }
    std::string TratarXmlRetornado(const std::string& r) override {
        // The note from the GET has no envelope, so it is taken whole, while the other answers
        // first have their SOAP body extracted. The tags are looked for exactly as written,
        // without attributes.
        std::string t = r.find("<NfeCabecario>") == std::string::npos && r.find("<NfeCabecalho>") == std::string::npos
                            ? Corpo(r)
                            : r;
        return TratarRetorno(t, {EspacosTodos, Quebras, Entidades, Declaracao});
    }

    // The operation element with its string parameters, each escaped.
    static std::string Operacao(std::string_view nome, const TParametros& p) {
        std::string s = "<" + std::string(nome) + " soapenv:encodingStyle=\"" + std::string(NsCodificacaoPrescon) + "\">";
        for (const auto& [n, v] : p) s += "<" + n + " xsi:type=\"xsd:string\">" + xml::EscapeText(v) + "</" + n + ">";
        return s + "</" + std::string(nome) + ">";
    }

private:
    // Masks "retorno" for the token service alone, whether it holds a token or an error message.
    // The other answers pass unchanged, since their "retorno" carries note numbers and messages
    // needed when looking into a problem.
    std::string SemToken(std::string t) const {
        return Servico() == svGerarToken ? MascararConteudo(std::move(t), "retorno") : t;
    }
    // The operation name is not used, because the element in the message already bears it; it
    // stays at the call sites as a reading aid. The xsi and xsd declarations are required by the
    // xsi:type="xsd:string" that Operacao writes on every parameter.
    std::string Chamar(const std::string&, const std::string& m) {
        DadosMsg = m;
        return Executar("", m, {}, {DeclaracaoNS("xsi", "http://www.w3.org/2001/XMLSchema-instance"),
                                    DeclaracaoNS("xsd", "http://www.w3.org/2001/XMLSchema")});
    }
};

// Builds each request, stopping at the first missing datum with an error in r.Erros, and reads
// each answer. Four of the answers share LerGrupo, which sorts errors from results before the
// reader of each service runs; the note's XML has a reader of its own. Issuing depends on the
// next-number query having been made before, with its result put into the note's Numero.
class TREZoNFSeProviderPrescon : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;
    using TParametros = TREZoNFSeXWebservicePrescon::TParametros;

    // The token is asked for with the password; every other call sends the
    // authorisation key.
    unsigned CredenciaisDoPedido(TServicoNFSe servico) const override {
        return servico == svGerarToken ? crSenha : crChaveAutorizacao;
    }
    void Configuracao() override {
        // The base fills in its defaults first; run after the lines below, it could undo them.
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.ModoEnvio = mdLoteSincrono;
        g.CancelamentoExigeMotivo = true;
        // The service offers no query by number to follow a cancellation.
        g.ConsultaNFSeAposCancelar = false;
        g.FormatoArqRps = g.FormatoArqNFSe = 1;
        g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAutorizacao = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.ConsultarRps = s.ConsultarFaixaNfse = s.CancelarNfse = s.GerarToken = true;
        // The notes travel as JSON, which an XML schema cannot check, so validation is off and no
        // schemas are announced.
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Prescon>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Prescon>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        // The batch goes to the address of the batch reception.
        const std::string url = GetURLServico(servico == svRecepcionarSincrono ? svRecepcionar : servico);
        return NovoWebserviceMembro<TREZoNFSeXWebservicePrescon>(*this, servico, url);
    }

    // ----- Token (only reported: the other calls send the authorisation key)
    void MontarPedidoGerarToken(TNFSeGerarTokenResponse& r) override {
        const TEmitenteConfNFSe& e = Emitente();
        if (e.InscMun.empty()) return void(r.Erros.Adicionar(SemInscMunPrescon));
        if (e.WSSenha.empty()) return void(r.Erros.Adicionar(SemSenhaPrescon));
        r.ArquivoEnvio = TREZoNFSeXWebservicePrescon::Operacao(
            "getToken", TParametros{{"strInscricaoMunicipal", e.InscMun}, {"strSenha", e.WSSenha}});
    }
    // Nothing to do at this step: MontarPedidoGerarToken has already left the complete operation
    // in ArquivoEnvio.
    void MontarMensagemGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaGerarToken(TNFSeGerarTokenResponse& r) override {
        LerGrupo(r, "getTokenResponse", SemTokenPrescon, [&](const std::string& retorno) {
            // The token is handed to the caller in the response and not written into the issuer's
            // configuration, so WSChaveAutoriz, which the other requests read, does not change by
            // this call.
            r.Token = retorno;
            DefinirSucessoProprio(!retorno.empty());
        });
    }

    // ----- Batch
    std::string PrepararRpsLote(std::string_view x) override { return std::string(x); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        TNotasFiscais& l = FAOwner->NotasFiscais();
        // Every note of the list is checked, and the first without a usable number stops the
        // batch: "", "0" and text that is not a number all give 0 here. The message tells the user
        // to ask for the next number first.
        for (int i = 0; i < l.Count(); ++i)
            if (rtl::StrToIntDef(l[i].NFSe().Numero, 0) == 0) return void(r.Erros.Adicionar(SemNumeroPrescon));
        if (Emitente().WSChaveAutoriz.empty()) return void(r.Erros.Adicionar(SemChavePrescon));
        // The JSON in p.Xml is passed raw and escaped by Operacao; escaping it here too would send
        // it escaped twice.
        r.ArquivoEnvio = TREZoNFSeXWebservicePrescon::Operacao(
            "setInvoice", TParametros{{"strJsonInvoice", p.Xml}, {"strToken", Emitente().WSChaveAutoriz}});
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerGrupo(r, "setInvoiceResponse", erros::ListaNfse, [&](const std::string& retorno) {
            // (the service's note is the one sent under the number it gave:
            // an answer without its number or its code, or naming a number
            // no note sent holds, confirms none)
            const std::string numero = DepoisDe(retorno, "Nota:");
            const std::string codigo = DepoisDe(retorno, "cod.Autenticação:");
            if (!InteiroPositivo(numero))
                return void(r.Erros.Adicionar("X202", "A resposta da emissão não traz o número da nota (Nota:): \"" +
                                                          retorno + "\"; nada foi guardado."));
            if (codigo.empty())
                return void(r.Erros.Adicionar("X202", "A resposta da emissão da nota " + numero +
                                                          " não traz o código de autenticação (cod.Autenticação:); "
                                                          "nada foi guardado."));
            TNotasFiscais& l = FAOwner->NotasFiscais();
            bool enviada = false;
            // The comparison is by value, so "0125" in the answer matches 125 in the note. The
            // defaults differ on purpose of the test, 0 against -1: two texts that cannot be
            // converted never count as equal.
            for (int i = 0; i < l.Count() && !enviada; ++i)
                enviada = rtl::StrToIntDef(l[i].NFSe().Numero, 0) == rtl::StrToIntDef(numero, -1);
            if (!enviada)
                return void(r.Erros.Adicionar("X202", "A resposta da emissão dá a nota " + numero +
                                                          ", que não é a de nenhuma nota enviada; nada foi guardado."));
            // Reached only after all the checks, so an answer that fails one leaves number, code
            // and link of the response as they were.
            r.NumeroNota = numero;
            r.CodigoVerificacao = codigo;
            r.Link = FAOwner->ObterLinkNFSe(r.NumeroNota, r.CodigoVerificacao, "", "");
        });
    }

    // ----- Next number (the range query)
    void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override {
        // The lists are emptied before the key is checked; the other way round, the missing-key
        // error would be wiped out.
        r.Erros.Clear();
        r.Alertas.Clear();
        r.Resumos.Clear();
        if (Emitente().WSChaveAutoriz.empty()) return void(r.Erros.Adicionar(SemChavePrescon));
        r.Metodo = svConsultarNFSePorFaixa;
        // The token is the sole parameter: the service decides the next number, and no range set
        // in the response is sent.
        r.ArquivoEnvio =
            TREZoNFSeXWebservicePrescon::Operacao("getNextInvoice", TParametros{{"strToken", Emitente().WSChaveAutoriz}});
    }
    void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override {
        LerGrupo(r, "getNextInvoiceResponse", SemTokenPrescon, [&](const std::string& retorno) {
            // The number is given in the response and not put into any note; the caller does that
            // before sending, or MontarMensagemEmite refuses the batch. An empty one is reported
            // as no success.
            r.NumeroNota = retorno;
            DefinirSucessoProprio(!retorno.empty());
        });
    }

    // ----- The note by its verification code
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        if (Emitente().WSChaveAutoriz.empty()) return void(r.Erros.Adicionar(SemChavePrescon));
        if (r.CodigoVerificacao.empty()) return void(r.Erros.Adicionar(erros::CodVerificacao));
        // No operation element here: ConsultarNFSeRps takes the bare code and puts it in the URL.
        r.ArquivoEnvio = r.CodigoVerificacao;
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            // The number stands in the note's header group (or at the top);
            // the note of the list with it as RPS or note number receives it.
            std::string numero = TNFSeRClass::Texto(raiz, "numeroNota");
            for (const char* g : {"NfeCabecario", "NfeCabecalho"})
                if (numero.empty()) numero = TNFSeRClass::Texto(raiz.Child(g), "numeroNota");
            // (the note's header, without which the reader reads no note,
            // with its number, date and code, the code the one asked: the
            // note of another code is another note)
            xml::TXmlNode cabecalho = raiz.Child("NfeCabecario");
            if (cabecalho.IsNull()) cabecalho = raiz.Child("NfeCabecalho");
            // Throwing here, before CarregarXmlNfse and SalvarXmlNfse, keeps an unreadable answer
            // from touching or saving a note.
            if (cabecalho.IsNull())
                throw EREZoDFeException("a NFS-e " + (numero.empty() ? std::string() : numero + " ") +
                                        "na resposta não traz o grupo NfeCabecario, sem o qual não é lida; nada foi "
                                        "guardado.");
            // The number must pass InteiroPositivo and the date DataPresconLegivel; the code has
            // no format test of its own here and is compared just below.
            ConferirValoresDaNfse(cabecalho,
                                  {{"numeroNota", InteiroPositivo}, {"dataEmissao", DataPresconLegivel},
                                   {"codigoAutenticacao"}},
                                  numero);
            // Both codes are trimmed, so blanks around them do not matter, but upper and lower
            // case do: "ab12" is not "AB12".
            if (const std::string codigo = rtl::Trim(TNFSeRClass::Texto(cabecalho, "codigoAutenticacao"));
                codigo != rtl::Trim(r.CodigoVerificacao))
                throw EREZoDFeException("a NFS-e " + numero + " na resposta traz o campo codigoAutenticacao '" + codigo +
                                        "', não o código consultado ('" + rtl::Trim(r.CodigoVerificacao) +
                                        "'); nada foi guardado.");
            TNotasFiscais& l = FAOwner->NotasFiscais();
            // The RPS number is tried first and the note number second. With no match, a null goes
            // to CarregarXmlNfse; its result replaces the pointer and is tested before saving, as
            // it may be null too.
            TNotaFiscal* nota = numero.empty() ? nullptr : l.FindByRps(numero);
            if (!nota && !numero.empty()) nota = l.FindByNFSe(numero);
            nota = CarregarXmlNfse(nota, raiz);
            if (nota) SalvarXmlNfse(*nota);
        });
    }

    // ----- Cancellation
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        // InfCancelamento is dereferenced at once, so it must exist before this method is called.
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        if (Emitente().WSChaveAutoriz.empty()) return void(r.Erros.Adicionar(SemChavePrescon));
        if (Emitente().InscMun.empty()) return void(r.Erros.Adicionar(SemInscMunPrescon));
        // Like the batch, the request is an array with one object. ToJSON takes care of quotes in
        // the reason, and Operacao then escapes the result for XML: two different layers, both
        // needed.
        json::TJSONArray lista;
        json::TJSONObject& o = lista.AddObject();
        o.AddPair("im", Emitente().InscMun);
        o.AddPair("numeroNota", i.NumeroNFSe);
        o.AddPair("motivoCancelamento", i.MotCancelamento);
        r.ArquivoEnvio = TREZoNFSeXWebservicePrescon::Operacao(
            "setCancelNfeOnly", TParametros{{"strJsonCancelInvoice", lista.ToJSON()}, {"strToken", Emitente().WSChaveAutoriz}});
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerGrupo(r, "setCancelNfeOnlyResponse", erros::RetCancelamento, [&](const std::string& retorno) {
            // (the service confirms with its text of success; an empty or
            // other one cancels nothing)
            const std::string t = rtl::Trim(retorno);
            // LerGrupo has already turned other refusals into errors, so what this test still
            // stops is what EhMensagem lets through without a word of success: an empty "retorno"
            // or a JSON text.
            if (t != "Notas canceladas com sucesso" && !t.starts_with("Sucesso"))
                return void(r.Erros.Adicionar("X204", "O provedor não confirmou o cancelamento: a resposta traz \"" +
                                                          t + "\" em retorno; a NFS-e continua autorizada."));
            r.RetCancelamento->Resposta = retorno;
        });
    }

private:
    const TEmitenteConfNFSe& Emitente() const { return FAOwner->Configuracoes().Geral().Emitente; }

    // The reply wrapped in one element, the messages of its `elemento`
    // children, and, without errors, the "retorno" of the first one.
    void LerGrupo(TNFSeWebserviceResponse& r, const std::string& elemento, const TMensagemErro& semElemento,
                  const std::function<void(const std::string&)>& ler) {
        // An XML document has a single root; with the wrapper, the answer's elements become
        // children of the root, where Children finds them, even if there are several. An empty
        // answer is left empty, so that it is not mistaken for a document. ArquivoRetorno keeps
        // the wrapper afterwards.
        if (!r.ArquivoRetorno.empty()) r.ArquivoRetorno = "<grupo>" + r.ArquivoRetorno + "</grupo>";
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            const auto itens = raiz.Children(elemento);
            // All elements are gone through, so every message is reported and not just the first.
            // The service's text takes the place of the code in the error, with its translation,
            // possibly "", as the description.
            for (const xml::TXmlNode& i : itens) {
                const std::string t = TNFSeRClass::Texto(i, "retorno");
                if (!EhMensagem(t, elemento)) continue;
                r.Erros.Adicionar(t, TraduzirMensagemPrescon(t), "");
            }
            if (itens.empty()) return void(r.Erros.Adicionar(semElemento));
            if (r.Erros.Empty()) ler(TNFSeRClass::Texto(itens.front(), "retorno"));
        });
    }
    // Works by exclusion: a text is an error unless it is empty, a success or JSON, or is the
    // plain result of its own service. A new kind of good answer must be added here, or LerGrupo
    // will report it as an error and never call the reader.
    static bool EhMensagem(const std::string& t, std::string_view elemento) {
        if (t.empty() || t.starts_with("Sucesso") || t == "Notas canceladas com sucesso" || t.starts_with("[{") ||
            t.starts_with("{\""))
            return false;
        // A token is told from a message by its shape: exactly 32 characters with no blank. A
        // sentence such as "L001-Usuário inválido" fails this and is reported as an error.
        if (elemento == "getTokenResponse" && t.size() == 32 && t.find(' ') == std::string::npos) return false;
        // "126" is the expected answer of the next-number query; "0" is not a number a note can
        // have and counts as a message.
        if (elemento == "getNextInvoiceResponse" && InteiroPositivo(t)) return false;
        return true;
    }
};

namespace membros {
// The registration takes place when this function is called, not by a static object at program
// start.
void RegistrarPrescon() { RegistrarClasseProvedor<TREZoNFSeProviderPrescon>("TREZoNFSeProviderPrescon"); }
}  // namespace membros

}  // namespace quarv::nfse
