// ISSGoiania200 (layout 2.00): one RPS at a time (GerarNfse) and the query by
// RPS, nothing else; each message escaped in "ws:ArquivoXML" of a "ws:"
// operation bound to the city's namespace + "/ws/". The whole GerarNfseEnvio
// is signed and the signature then moved into the RPS, right after
// InfDeclaracaoPrestacaoServico (the signed content is the same, so it still
// verifies). Municipality names come from "CidadesISSGoiania.txt" beside the
// program (code without its first digit; name; UF).
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The state and name of a municipality code in the file (both empty when the
// file, or a line of the code, is missing).
void ObterMunicipioArquivoISSGoiania(const std::string& arquivo, std::string_view codigo, std::string& uf,
                                     std::string& nome) {
    // Both outputs are emptied before the first exit, so a missing file or an unlisted code leaves
    // them empty and no earlier value survives.
    uf.clear();
    nome.clear();
    if (!rtl::FileExists(arquivo)) return;
    std::string texto = rtl::ReadFileBytes(arquivo);
    // The file may be saved as UTF-8 or as Windows-1252: only bytes that are not valid UTF-8 are
    // converted, as converting good UTF-8 again would garble the accents.
    if (!rtl::IsValidUtf8(texto)) texto = rtl::ToUtf8(texto, rtl::TEncoding::Windows1252);
    // Drops the first digit, so "5123456" is looked up as "123456". The test for empty is needed
    // because substr(1) of an empty view throws.
    const std::string chave(codigo.empty() ? std::string_view() : codigo.substr(1));
    rtl::TStringList linhas;
    linhas.SetText(texto);
    for (int i = 0; i < linhas.Count(); ++i) {
        const std::string& linha = linhas[i];
        const size_t a = linha.find(';');
        // The code must match exactly, blanks included; a line without ";" is skipped whatever it
        // holds. The first match ends the search, so a later line with the same code has no
        // effect.
        if (linha.substr(0, a == std::string::npos ? 0 : a) != chave || a == std::string::npos) continue;
        const size_t b = linha.find(';', a + 1);
        // For "123456;Rio Verde;GO", a is 6 and b is 16, so the name is the 9 characters from
        // position 7 and the state is what follows position 16. Without a second ";" the name runs
        // to the end of the line and the state stays empty.
        nome = rtl::Trim(linha.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
        if (b != std::string::npos) uf = rtl::Trim(linha.substr(b + 1));
        return;
    }
}

// Built anew for each lookup, and the file is read again each time, so an edited file takes effect
// without a restart.
std::string ArquivoCidadesISSGoiania() {
    return rtl::IncludeTrailingPathDelimiter(rtl::Trim(os::GetSpecialFolder(os::TSpecialFolder::Program))) +
           "CidadesISSGoiania.txt";
}

// The third column, read as Acao, holds the outer result element of the answer here and not a SOAP
// action; MontarChamada derives the action from the second column.
constexpr std::array<TOperacaoMembro, 2> OperacoesISSGoiania{{
    {svGerarNFSe, "GerarNfse", "GerarNfseResult", "GerarNfseResposta"},
    {svConsultarNFSeRps, "ConsultarNfseRps", "ConsultarNfseRpsResult", "ConsultarNfseRpsResposta"},
}};

}  // namespace

class TNFSeW_ISSGoiania200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ISSGoiania200"; }
    void Configuracao() override {
        // The base settings come first so that the values below have the last word.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = fkDatHor;
        // 1 has the element always written and -1 leaves it out. The municipal code has to be
        // there because the service-list item is among those left out.
        OcorrenciaCodigoTributacaoMunicipio = 1;
        OcorrenciaValorIss = OcorrenciaDescontoCondicionado = OcorrenciaIssRetido = -1;
        OcorrenciaResponsavelRetencao = OcorrenciaItemListaServico = OcorrenciaCodigoCnae = -1;
        OcorrenciaExigibilidadeISS = OcorrenciaMunicipioIncidencia = OcorrenciaCompetencia = -1;
        OcorrenciaOptanteSimplesNacional = OcorrenciaIncentivoFiscal = -1;
        // The identifier goes on the RPS, with the value DefinirIDRps gives, and not on the
        // declaration inside it.
        GerarIdDeclaracao = false;
        GerarIDRps = true;
    }
    // "rps" + the digits of the RPS number + its series.
    void DefinirIDRps() override {
        // Number "12-3" with series "A" gives "rps123A": only the number is reduced to digits, the
        // series goes in as typed.
        FNFSe->InfID.ID = "rps" + rtl::SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
    }
};

class TNFSeR_ISSGoiania200 : public TNFSeR_EnderecoMunicipioProprio {
public:
    using TNFSeR_EnderecoMunicipioProprio::TNFSeR_EnderecoMunicipioProprio;

protected:
    // Named by the file beside the program, not by the municipality table.
    void NomearMunicipio(TEndereco& a) override {
        std::string uf;
        // The address's own name field is the output, so a name already read from the XML is
        // replaced, and is left empty when the code is not found. The state goes through a local
        // variable because one already present must win.
        ObterMunicipioArquivoISSGoiania(ArquivoCidadesISSGoiania(), a.CodigoMunicipio, uf, a.xMunicipio);
        if (a.UF.empty()) a.UF = uf;
    }
};

class TREZoNFSeXWebserviceISSGoiania200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        // The body has to be taken out and its entities decoded before an XML declaration within
        // the escaped text can be recognised and dropped.
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Espacos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoMembro* o = OperacaoDaTabela(OperacoesISSGoiania, s);
        // A service without a row in the table is refused here, before anything is built.
        if (!o) return false;
        // One value serves as both the prefix of the SOAP action and the "ws" namespace, so the
        // two cannot drift apart; for GerarNfse the action ends in "/ws/GerarNfse".
        const std::string ws = JuntarUrl(NameSpaceCidade(), "/ws/");
        c.Acao = ws + std::string(o->Elemento);
        c.Corpo = CorpoPadraoB("ws:" + std::string(o->Elemento), "ws:ArquivoXML", msg, cgEscapado);
        // From the outside in: the result element of the operation, then the root of the message
        // it carries.
        c.Respostas = {std::string(o->Acao), std::string(o->Resposta)};
        // Escaped only here, where the address becomes an attribute value and an "&" or a quote
        // would break the envelope; the action above takes it raw.
        c.NameSpaces = {DeclaracaoNS("ws", xml::EscapeAttribute(ws))};
        return true;
    }
};

class TREZoNFSeProviderISSGoiania200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        TConfigGeral& g = FConfigGeral;
        // The doubled backslashes make this the four characters \s\n, not a blank and a line
        // break.
        g.SeparadorLinhas = "\\s\\n";
        g.ModoEnvio = mdGerarNFSe;
        g.ConsultaNFSeAposCancelar = false;
        // Its RPS carries no service-list code: the municipal taxation code is
        // the service's only code.
        g.ExigeCodigoTributacaoMunicipio = true;
        // The services switched off have no row in OperacoesISSGoiania. Turning one on needs a row
        // there too, or MontarChamada returns false for it.
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarFaixaNfse = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse = s.SubstituirNfse = false;
        // Signing the whole message yields the signature that MoverAssinaturaParaRps later
        // relocates; the two belong together.
        FConfigAssinar.LoteGerarNFSe = true;
        FConfigAssinar.IdAtrib = false;
        // Both namespaces are the city's server with a path of the member's:
        // the user gives the server, as the window asks for it.
        SetXmlNameSpace(JuntarUrl(XmlNameSpaceCidade(FConfigWebServices, AmbienteHomologacao(*this)), "/xsd/nfse_gyn_v02.xsd"));
        // The labels ask for the address without its path because the code appends "/ws/" and the
        // schema path itself. The "&" marks the shortcut letter.
        FConfigWebServices.RotuloNameSpace = "Endereço &base do serviço (sem \"/ws/\"):";
        FConfigWebServices.RotuloXMLNameSpace = "Endereço base dos sche&mas (sem \"/xsd/...\"):";
        SetSchemas("nfse_gyn_v02.xsd");
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ISSGoiania200, TNFSeR_ISSGoiania200, TREZoNFSeXWebserviceISSGoiania200)

    // The signature of the whole message moved into the RPS, after its
    // declaration: the text that is sent and saved.
    void ValidarSchema(TNFSeWebserviceResponse& r, TServicoNFSe servico) override {
        // Done before the base call, so that the base works on the final text. The query by RPS
        // passes through unchanged.
        if (servico == svGerarNFSe) r.ArquivoEnvio = MoverAssinaturaParaRps(r.ArquivoEnvio);
        TREZoNFSeProviderABRASFv2::ValidarSchema(r, servico);
    }

    static std::string MoverAssinaturaParaRps(std::string m) {
        static constexpr std::string_view Fim = "</InfDeclaracaoPrestacaoServico>";
        // A message without the declaration is sent as it was built.
        if (m.find(Fim) == std::string::npos) return m;
        // The tag is searched without its closing bracket so that one with attributes, such as a
        // namespace, is found too.
        const size_t a = m.find("<Signature");
        std::string s;
        if (a != std::string::npos) {
            const size_t b = m.find("</Signature>", a);
            // 12 is the length of the closing Signature tag: with a at 100 and b at 900, 812
            // characters are taken, both tags included.
            s = m.substr(a, b == std::string::npos ? std::string::npos : b + 12 - a);
            // The cut below would drop a signature that follows the declaration anyway; this
            // removal matters for one standing before the declaration's end, which would otherwise
            // appear twice.
            m = Substituir(std::move(m), s, "");
        }
        // The end is searched again because the removal may have shifted it. Everything after the
        // first declaration is cut, closing tags included, so the message must hold a single RPS;
        // the return then adds the signature, if there was one, and closes both levels.
        m.resize(m.find(Fim) + Fim.size());
        return m + s + "</Rps></GerarNfseEnvio>";
    }

    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
            r.Data = TNFSeRClass::DataPorTipo(raiz, "DataRecebimento", fkDatHor);
            r.Protocolo = TNFSeRClass::Texto(raiz, "Protocolo");
            // In the other modes the reading ends with the date and the protocol; only these two
            // expect notes in the answer itself.
            if (r.ModoEnvio != mdLoteSincrono && r.ModoEnvio != mdGerarNFSe) return;
            const xml::TXmlNode lista = raiz.Child("ListaNfse");
            if (lista.IsNull()) return void(r.Erros.Adicionar(erros::ListaNfse));
            // The note list can carry messages of its own, besides those directly under the root.
            LerListaMensagens(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
            const std::vector<xml::TXmlNode> comps = lista.Children("CompNfse");
            if (comps.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            for (const xml::TXmlNode& comp : comps) {
                const xml::TXmlNode inf = comp.Child("Nfse").Child("InfNfse");
                // Leaves the whole reading, not just this item: notes already loaded and saved
                // stay, later ones are not looked at. With several notes, the number and
                // verification code in r are those of the last one read.
                if (inf.IsNull()) return;
                r.NumeroNota = TNFSeRClass::Texto(inf, "Numero");
                r.CodigoVerificacao = TNFSeRClass::Texto(inf, "CodigoVerificacao");
                // The RPS directly under the declaration (no Rps level).
                const xml::TXmlNode numeroRps =
                    inf.Child("DeclaracaoPrestacaoServico").Child("IdentificacaoRps").Child("Numero");
                if (numeroRps.IsNull()) return;
                // The whole CompNfse is loaded, not only InfNfse, and the note saved is the one
                // this call returns.
                TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByRps(numeroRps.Text()), comp);
                SalvarXmlNfse(*nota);
            }
        });
    }

    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
            const xml::TXmlNode comp = raiz.Child("CompNfse");
            if (comp.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            const xml::TXmlNode canc = comp.Child("NfseCancelamento");
            // A cancellation does not end the reading: the situation text marks it, and the note
            // itself is still loaded and saved below. Only a cancellation without its confirmation
            // stops here with an error.
            if (!canc.IsNull()) {
                const xml::TXmlNode conf = canc.Child("Confirmacao");
                if (conf.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
                r.Data = TNFSeRClass::DataPorTipo(conf, "DataHora", fkDatHor);
                r.DescSituacao = "Nota Cancelada";
            }
            const xml::TXmlNode nfse = comp.Child("Nfse");
            if (nfse.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            const xml::TXmlNode inf = nfse.Child("InfNfse");
            r.NumeroNota = TNFSeRClass::Texto(inf, "Numero");
            r.CodigoVerificacao = TNFSeRClass::Texto(inf, "CodigoVerificacao");
            r.Data = TNFSeRClass::DataPorTipo(inf, "DataEmissao", fkDatHor);
            TNotasFiscais& notas = FAOwner->NotasFiscais();
            // The note is looked up by its own number first and by its RPS number second, so an
            // answer without the RPS number is an error only when the first search finds nothing.
            TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
            if (!nota) {
                const xml::TXmlNode numeroRps =
                    inf.Child("DeclaracaoPrestacaoServico").Child("IdentificacaoRps").Child("Numero");
                if (numeroRps.IsNull()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
                nota = notas.FindByRps(numeroRps.Text());
            }
            nota = CarregarXmlNfse(nota, comp);
            SalvarXmlNfse(*nota);
        });
    }

    bool MensagemEhAlerta(const std::string& c, const std::string& m, const std::string& k) override {
        // "L000" counts as an alert whatever its text, and MensagemEhErro excludes the same code,
        // so a message with it is never both. The two must change together; other codes are left
        // to the base.
        return c == "L000" || TREZoNFSeProviderABRASFv2::MensagemEhAlerta(c, m, k);
    }
    bool MensagemEhErro(const std::string& c, const std::string& m, const std::string& k) override {
        return c != "L000" && TREZoNFSeProviderABRASFv2::MensagemEhErro(c, m, k);
    }
};

namespace membros {
void RegistrarISSGoiania() {
    // The provider is registered under its class name as text, and only once this function is
    // called.
    RegistrarClasseProvedor<TREZoNFSeProviderISSGoiania200>("TREZoNFSeProviderISSGoiania200");
}
}  // namespace membros

}  // namespace quarv::nfse
