/*
 * Turns service invoices into printed pages, a preview or a PDF by filling in-memory data sets
 * that a report template reads. Control runs from the print and PDF methods to PrepararRelatorio,
 * which loads the template, fills the sets for one note at a time, applies margins and renders
 * into FPaginas. Those prepared pages are the shared result that the printer, the preview and the
 * PDF writer consume. While pages are rendered, the report calls back into AntesDeImprimir, which
 * relies on FRps, FModelo and the sets filled just before. The template must therefore be loaded
 * first, and the data of a note must be in place before its pages are prepared.
 */
#include "fiscal/nfse/printouts/REZoNFSeXDANFSeFR.h"

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/printouts/ConjuntosImpressao.h"
#include "platform/db/DBClient.h"
#include "platform/report/Barcode.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

using db::TClientDataSet;
using impressao::TLinha;

// Shared by all instances and not deleted here. When it is null, direct printing falls back to
// report::DefaultSpooler().
report::TSpooler* TREZoNFSeXDANFSeFR::Spooler = nullptr;
// Optional hook that replaces the modal display of the preview form. ImprimirDANFSe deletes the
// form as soon as the hook returns, so the hook must not keep the reference.
std::function<void(report::TFormVisualizaRelatorio&)> TREZoNFSeXDANFSeFR::MostrarPreview;

namespace {

using TDefinicao = impressao::TDefinicaoConjunto;

// The ten sets in the order the report knows them.
const TDefinicao kConjuntos[] = {
    {"Identificacao",
     "id:S10;Numero:S16;Serie:S5;Tipo:S1;Competencia:S20;NumeroNFSe:S16;NFSeSubstituida:S16;DataEmissao:S19;"
     "CodigoVerificacao:S50;LinkNFSe:S500"},
    {"Prestador",
     "Cnpj:S18;InscricaoMunicipal:S15;InscricaoEstadual:S20;RazaoSocial:S60;NomeFantasia:S60;TipoLogradouro:S30;"
     "Endereco:S60;Numero:S60;Complemento:S60;Bairro:S60;CodigoMunicipio:S7;UF:S2;CEP:S9;xMunicipio:S60;"
     "CodigoPais:S4;Telefone:S15;Email:S60"},
    {"Tomador",
     "CpfCnpj:S18;InscricaoMunicipal:S15;InscricaoEstadual:S20;RazaoSocial:S60;NomeFantasia:S60;"
     "TipoLogradouro:S30;Endereco:S60;Numero:S60;Complemento:S60;Bairro:S60;CodigoMunicipio:S7;UF:S2;CEP:S9;"
     "xMunicipio:S60;CodigoPais:S4;Telefone:S15;Email:S60"},
    {"Intermediario", "RazaoSocial:S150"},
    {"Transportadora",
     "Cnpj:S18;InscicaoEstadual:S15;RazaoSocial:S60;Placa:S7;Endereco:S60;CodigoMunicipio:I;NomeMunicipio:S60;"
     "Sigla:S2;BacenPais:I;NomePais:S60;TipoFrete:I"},
    {"Servicos",
     "ItemListaServico:S6;xItemListaServico:S300;CodigoCnae:S15;CodigoNbs:S9;CodigoTributacaoMunicipio:S20;"
     "Discriminacao:S4000;ExigibilidadeISS:S60;CodigoMunicipio:S60;MunicipioIncidencia:S60;CodigoPais:S4;"
     "NumeroProcesso:S10;ResponsavelRetencao:S1;Descricao:S80;ValorServicos:C;ValorDeducoes:C;ValorPis:C;"
     "ValorCofins:C;ValorInss:C;ValorIr:C;ValorCsll:C;IssRetido:S1;ValorIss:C;OutrasRetencoes:C;BaseCalculo:C;"
     "Aliquota:C;ValorLiquidoNfse:C;ValorIssRetido:C;DescontoCondicionado:C;DescontoIncondicionado:C;TotalNota:C;"
     "Tributacao:S1;OutrosDescontos:C;DescricaoTotalRetDemo:S19;DescriçãoTributosFederais:S35;"
     "ValorTotalNotaFiscal:C;ValorCargaTributaria:C;PercentualCargaTributaria:C;FonteCargaTributaria:S10"},
    {"Parametros",
     "ExigibilidadeISS:S60;CodigoMunicipio:S60;MunicipioIncidencia:S60;MunicipioPrestacao:S60;"
     "OutrasInformacoes:S4000;InformacoesComplementares:S1000;CodigoObra:S60;Art:S60;Imagem:S256;"
     "LogoExpandido:S1;LogoCarregado:M;imgPrefeitura:S256;LogoPrefExpandido:S1;LogoPrefCarregado:M;"
     "Nome_Prefeitura:S256;CNPJPrefeitura:S18;Mensagem0:S60;Sistema:S150;Usuario:S50;Site:S50;"
     "NaturezaOperacao:S50;RegimeEspecialTributacao:S80;OptanteSimplesNacional:S30;IncentivadorCultural:S10;"
     "TipoRecolhimento:S15;id_sis_legado:I;ValorCredito:C"},
    {"ItensServico",
     "DiscriminacaoServico:S4000;Quantidade:S10;ValorUnitario:S30;ValorTotal:S30;Tributavel:S1;Unidade:S3;"
     "Aliquota:S30;AliquotaISSST:S30;ValorISSST:S30;DescontoIncondicionado:S30"},
    {"CondicaoPagamento", "Condicao:S30;Parcela:S10"},
    {"CondicaoPagamentoParcelas", "Condicao:S30;Parcela:S10;DataVencimento:S19;Valor:C"},
};

// Stands in for an empty Sistema on the printed note only. ExportarPDF puts Sistema into the PDF
// properties as it is, even when empty.
const char* const kCreditoSistema = "Emitido pelo sistema QUARVERP";

// Logo data that names no file is taken as a picture only in a format the
// renderer draws, within this size.
constexpr size_t kTamanhoMaximoLogo = 4u * 1024 * 1024;

// Compares the leading bytes with the signatures of PNG, JPEG and BMP. substr clamps to the data's
// length, so input shorter than a signature simply fails to match.
bool EhImagem(std::string_view d) {
    auto comeca = [&](std::string_view m) { return d.substr(0, m.size()) == m; };
    return comeca("\x89PNG\r\n\x1a\n") || comeca("\xFF\xD8\xFF") || comeca("BM");
}

// The content of the file the setting names, or the setting itself when it
// is the picture's data.
std::string CarregarLogo(const std::string& logo) {
    if (logo.empty()) return {};
    const std::string caminho = rtl::StringReplace(logo, "\\", "/", rtl::rfReplaceAll);
    // A short setting is tried as a path first. The length limit keeps raw picture data, which is
    // normally far longer, from being handed to the file system as a name. Content read from a
    // file is checked for size only, not for its format.
    if (logo.size() < 1024 && rtl::FileExists(caminho)) {
        std::string d = rtl::ReadFileBytes(caminho);
        return d.size() <= kTamanhoMaximoLogo ? d : std::string();
    }
    // Reached when the setting names no existing file. A mistyped path has no picture signature,
    // so it gives an empty logo instead of an error.
    return logo.size() <= kTamanhoMaximoLogo && EhImagem(logo) ? logo : std::string();
}

// Keeps ASCII letters as well as digits, so a registration number that contains letters survives
// the removal of its punctuation. The explicit ranges make the result independent of the locale
// and drop the bytes of accented characters.
std::string alfanum(std::string_view s) {
    std::string r;
    for (char c : s)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += c;
    return r;
}

// Pads to 11 digits and keeps the last 11 if there are more: "123456789" becomes "00123456789" and
// then "001.234.567-89". Empty input would come out as a row of zeros, so CarregaTomador tests for
// it before calling.
std::string FormatarCPF(std::string_view cpf) {
    std::string n = rtl::PadLeft(rtl::SomenteNumeros(cpf), 11, '0');
    if (n.size() > 11) n = n.substr(n.size() - 11);
    return n.substr(0, 3) + "." + n.substr(3, 3) + "." + n.substr(6, 3) + "-" + n.substr(9);
}

std::string data(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }
// In this mask "nn" is minutes, because "mm" already means month. The result has 19 characters,
// which is the width declared for DataEmissao.
std::string dataHora(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }

// ",0.00" and "0.00" with "," as decimal separator.
std::string Valor(double v, bool milhar) {
    // The leading comma in the mask turns on thousands grouping. Without it 1234.5 gives
    // "1234,50".
    return rtl::FormatFloat(milhar ? ",0.00" : "0.00", v);
}
std::string Valor(rtl::Currency v, bool milhar) { return rtl::FormatCurr(milhar ? ",0.00" : "0.00", v); }

// The shortest decimal text of a quantity.
std::string Quantidade(double v) { return NumeroCurto(v, ","); }

// The address and contact fields the provider's and the taker's sets share.
void EscreverEndereco(TLinha& l, const TEndereco& e, const TContato& c) {
    // TipoLogradouro is not written here, so a caller that wants it must set it. The row must
    // already be open, and posting it is left to the caller, which lets CarregaPrestador call this
    // twice on one row.
    l.S("Endereco", e.Endereco);
    l.S("Numero", e.Numero);
    l.S("Complemento", e.Complemento);
    l.S("Bairro", e.Bairro);
    l.S("CodigoMunicipio", e.CodigoMunicipio);
    l.S("UF", e.UF);
    l.S("CEP", FormatarCEPDANFSe(e.CEP));
    l.S("xMunicipio", e.xMunicipio);
    l.S("CodigoPais", std::to_string(e.CodigoPais));
    l.S("Telefone", impressao::fone(c.Telefone));
    l.S("Email", c.Email);
}

// The exemption word is kept as typed, apart from outer blanks, in whatever letter case it comes.
// Any other value loses its punctuation.
std::string IE(std::string_view ie) {
    const std::string t = rtl::Trim(ie);
    return rtl::SameText(t, "ISENTO") ? t : alfanum(t);
}

}  // namespace

// Left-pads with zeros to 15 characters, cuts anything longer to its first 15, and puts a dot
// after the fourth. "123" becomes "000000000000123" and then "0000.00000000123". The characters
// are not checked to be digits.
std::string NumeroDocumentoDANFSe(std::string_view numero) {
    std::string t(numero);
    if (t.size() < 15) t.insert(0, 15 - t.size(), '0');
    t = t.substr(0, 15);
    return t.substr(0, 4) + "." + t.substr(4);
}

// Works on 14 characters, letters included: a 13-character "1234567000195" is padded to
// "01234567000195" and printed as "01.234.567/0001-95". Longer input keeps its last 14 characters.
// Empty input stays empty, so that a missing number does not print as zeros.
std::string FormatarCNPJDANFSe(std::string_view cnpj) {
    std::string d = alfanum(cnpj);
    if (d.empty()) return {};
    d = rtl::PadLeft(d, 14, '0');
    if (d.size() > 14) d = d.substr(d.size() - 14);
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12);
}

std::string FormatarCEPDANFSe(std::string_view cep) {
    std::string d = rtl::SomenteNumeros(cep);
    if (d.empty()) return {};
    // Up to five digits are read as the first part of the code, which gets "000" as its suffix:
    // "1310" becomes "01310", then "01310-000". Six or more are read as a full code that lost
    // leading zeros: "1310100" becomes "01310-100". Both branches leave at least eight digits for
    // the cuts below.
    if (d.size() < 5)
        d = rtl::PadLeft(d, 5, '0');
    if (d.size() == 5)
        d += "000";
    else
        d = rtl::PadLeft(d, 8, '0');
    return d.substr(0, 5) + "-" + d.substr(5, 3);
}

TREZoNFSeXDANFSeFR::TREZoNFSeXDANFSeFR() : FReport(std::make_unique<report::TReport>()) {
    // The sets are built from the field lists in kConjuntos. The loaders address sets and fields
    // by these names, so a renamed entry must be changed there and in the templates too.
    FConjuntos = impressao::CriarConjuntos(kConjuntos);
    // The callback captures this object, which also owns the report. The object must therefore
    // stay at the same address for as long as the report can call back.
    FReport->SetOnBeforePrint([this](report::TBeforePrintItem& i) { AntesDeImprimir(i); });
}

TREZoNFSeXDANFSeFR::~TREZoNFSeXDANFSeFR() = default;

// The match is exact, including case, and an unknown name gives nullptr. The loaders dereference
// the result without a test, so their names must exist in kConjuntos. The pointer refers to a set
// owned by FConjuntos and is not to be deleted.
TClientDataSet* TREZoNFSeXDANFSeFR::DataSet(const std::string& nome) const {
    for (auto& c : FConjuntos)
        if (c->nome == nome) return &c->cds;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The data of one note

void TREZoNFSeXDANFSeFR::CarregarDados(TNFSe& n) {
    CarregaIdentificacao(n);
    CarregaPrestador(n);
    CarregaTomador(n);
    CarregaIntermediario(n);
    CarregaServicos(n);
    CarregaItensServico(n);
    CarregaParametros(n);
    CarregaTransportadora(n);
    CarregaCondicaoPagamento(n);
}

void TREZoNFSeXDANFSeFR::CarregaIdentificacao(TNFSe& n) {
    TLinha l(*DataSet("Identificacao"));
    l.Nova();
    auto numero = [&](const std::string& t) { return FormatarNumeroDocumentoNFSe ? NumeroDocumentoDANFSe(t) : t; };
    l.S("id", n.IdentificacaoRps.Numero + n.IdentificacaoRps.Serie);
    l.S("Numero", numero(n.IdentificacaoRps.Numero));
    l.S("Serie", n.IdentificacaoRps.Serie);
    // Provedor must be set by now. The print and PDF methods copy it from the configuration before
    // they call PrepararRelatorio.
    l.S("Competencia", rtl::FormatDateTime(Provedor == proISSNet ? "dd/mm/yyyy" : "mm/yyyy", n.Competencia));
    l.S("NumeroNFSe", numero(n.Numero));
    l.S("NFSeSubstituida", numero(n.NfseSubstituida));
    // A note without its own number is treated as an RPS. The flag chooses the date here and the
    // caption of Memo12 later.
    FRps = n.Numero.empty();
    if (FRps) {
        // An RPS: its own date (that of the note when the RPS date is unset).
        l.S("DataEmissao", data(n.DataEmissaoRps != 0 ? n.DataEmissaoRps : n.DataEmissao));
    } else {
        // The whole part of the value counts days and the fraction is the time, so x.5 is noon.
        // The tolerance of 1e-9 day, under a tenth of a millisecond, keeps rounding noise from
        // counting as a time. A time of exactly midnight prints as the date alone.
        const bool temHora = n.DataEmissao - static_cast<int64_t>(n.DataEmissao) > 1e-9;
        l.S("DataEmissao", temHora ? dataHora(n.DataEmissao) : data(n.DataEmissao));
    }
    l.S("CodigoVerificacao", n.CodigoVerificacao);
    l.S("LinkNFSe", n.Link);
    l.Post();
}

void TREZoNFSeXDANFSeFR::CarregaPrestador(TNFSe& n) {
    TLinha l(*DataSet("Prestador"));
    l.Nova();
    const TDadosPrestador& p = n.Prestador;
    const TEndereco& e = p.Endereco;
    l.S("Cnpj", FormatarCNPJDANFSe(p.IdentificacaoPrestador.CpfCnpj));
    l.S("InscricaoMunicipal", p.IdentificacaoPrestador.InscricaoMunicipal);
    l.S("InscricaoEstadual", IE(p.IdentificacaoPrestador.InscricaoEstadual));
    l.S("RazaoSocial", p.RazaoSocial);
    l.S("NomeFantasia", p.NomeFantasia);
    l.S("TipoLogradouro", e.TipoLogradouro);
    EscreverEndereco(l, e, p.Contato);
    if (REZoNFSe()) {
        const TEmitenteConfNFSe& c = REZoNFSe()->Configuracoes().Geral().Emitente;
        const TDadosEmitente& d = c.DadosEmitente;
        // A filled street in the configured issuer is the switch for replacing the provider's data
        // taken from the note. The replacement is wholesale, so a configured field left empty also
        // overwrites the note's value.
        if (!d.Endereco.empty()) {
            l.S("RazaoSocial", c.RazSocial);
            l.S("NomeFantasia", d.NomeFantasia);
            l.S("Cnpj", FormatarCNPJDANFSe(c.CNPJ));
            l.S("InscricaoMunicipal", c.InscMun);
            l.S("InscricaoEstadual", IE(d.InscricaoEstadual));
            // Starting from a copy of the note's address keeps CodigoPais, which is not taken from
            // the configuration. TipoLogradouro likewise keeps the value already written from the
            // note.
            TEndereco ec = e;
            ec.Endereco = d.Endereco;
            ec.Numero = d.Numero;
            ec.Complemento = d.Complemento;
            ec.Bairro = d.Bairro;
            ec.CodigoMunicipio = d.CodigoMunicipio;
            ec.UF = d.UF;
            ec.CEP = d.CEP;
            ec.xMunicipio = d.Municipio;
            TContato cc;
            cc.Telefone = d.Telefone;
            cc.Email = d.Email;
            EscreverEndereco(l, ec, cc);
        }
    }
    l.Post();
}

void TREZoNFSeXDANFSeFR::CarregaTomador(TNFSe& n) {
    TLinha l(*DataSet("Tomador"));
    l.Nova();
    const TDadosTomador& t = n.Tomador;
    const std::string doc = t.IdentificacaoTomador.CpfCnpj;
    // The length of the stored text, before any cleaning, picks the mask: up to 11 characters are
    // formatted as a CPF, 12 or more as a CNPJ.
    l.S("CpfCnpj", doc.empty() ? std::string() : doc.size() < 12 ? FormatarCPF(doc) : FormatarCNPJDANFSe(doc));
    l.S("InscricaoMunicipal", t.IdentificacaoTomador.InscricaoMunicipal);
    l.S("InscricaoEstadual", t.IdentificacaoTomador.InscricaoEstadual);
    l.S("RazaoSocial", t.RazaoSocial);
    EscreverEndereco(l, t.Endereco, t.Contato);
    l.Post();
}

void TREZoNFSeXDANFSeFR::CarregaIntermediario(TNFSe& n) {
    TLinha l(*DataSet("Intermediario"));
    l.Nova();
    l.S("RazaoSocial", n.Intermediario.RazaoSocial);
    l.Post();
}

void TREZoNFSeXDANFSeFR::CarregaTransportadora(TNFSe& n) {
    TLinha l(*DataSet("Transportadora"));
    l.Nova();
    const TDadosTransportadora& t = n.Transportadora;
    l.S("Cnpj", t.xCpfCnpjTrans);
    // The key has to keep the exact spelling declared for this set in kConjuntos.
    l.S("InscicaoEstadual", t.xInscEstTrans);
    l.S("RazaoSocial", t.xNomeTrans);
    l.S("Placa", t.xPlacaTrans);
    l.S("Endereco", t.xEndTrans);
    l.I("CodigoMunicipio", t.cMunTrans);
    l.S("NomeMunicipio", t.xMunTrans);
    l.S("Sigla", t.xUfTrans);
    l.I("BacenPais", t.cPaisTrans);
    l.S("NomePais", t.xPaisTrans);
    l.I("TipoFrete", static_cast<int>(t.vTipoFreteTrans));
    l.Post();
}

void TREZoNFSeXDANFSeFR::CarregaServicos(TNFSe& n) {
    IREZoNFSeXProvider* p = REZoNFSe() ? REZoNFSe()->Provider() : nullptr;
    TLinha l(*DataSet("Servicos"));
    l.Nova();
    TDadosServico& s = n.Servico;
    TValores& v = s.Valores;
    // One test decides both fields below, so the code and its description come from the same
    // source. The first item is used only when it carries a description.
    const bool comItem = s.ItemServico.Count() > 0 && !s.ItemServico[0].xItemListaServico.empty();
    l.S("ItemListaServico", comItem ? s.ItemServico[0].ItemListaServico : s.ItemListaServico);
    l.S("xItemListaServico", comItem ? s.ItemServico[0].xItemListaServico : s.xItemListaServico);
    l.S("CodigoCnae", s.CodigoCnae);
    l.S("CodigoNbs", s.CodigoNBS);
    l.S("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
    const std::string quebra = p ? p->ConfigGeral().SeparadorLinhas : std::string(";");
    std::string disc = s.Discriminacao;
    // Turns the provider's separator into a line break: with ";" the text "A;B" prints on two
    // lines. An empty separator means there is nothing to replace and is skipped.
    if (!quebra.empty()) disc = rtl::StringReplace(disc, quebra, "\r", static_cast<rtl::ReplaceFlags>(rtl::rfReplaceAll | rtl::rfIgnoreCase));
    l.S("Discriminacao", disc);
    l.S("CodigoPais", std::to_string(s.CodigoPais));
    l.S("NumeroProcesso", s.NumeroProcesso);
    // These texts come from the provider's own conversions, so without a provider the three fields
    // stay unset. IssRetido is one character wide and takes just the first letter of the
    // description.
    if (p) {
        l.S("ResponsavelRetencao", p->ResponsavelRetencaoToStr(s.ResponsavelRetencao));
        l.S("IssRetido", rtl::Copy(p->IssRetidoToDescricao(v.IssRetido), 1, 1));
        l.S("Tributacao", p->TributacaoToStr(s.Tributacao));
    }
    l.S("Descricao", s.Descricao);
    l.F("ValorServicos", v.ValorServicos);
    l.F("ValorDeducoes", v.ValorDeducoes);
    l.F("ValorPis", v.ValorPis);
    l.F("ValorCofins", v.ValorCofins);
    l.F("ValorInss", v.ValorInss);
    l.F("ValorIr", v.ValorIr);
    l.F("ValorCsll", v.ValorCsll);
    rtl::Currency iss = v.ValorIss, base = v.BaseCalculo, liquido = v.ValorLiquidoNfse;
    double aliquota = v.Aliquota;
    // The values the city computed, each where it gave it.
    TValoresNfse& a = n.ValoresNfse;
    // A tax from the city makes its values lead. If its net value is zero, the RPS net is used
    // when positive, and the city's base when that is zero too: tax 50, base 1000 and both nets 0
    // give a net of 1000. The result is stored back into the note. Base and rate replace the RPS
    // values only where the city gave them.
    if (a.ValorIss > rtl::Currency()) {
        if (a.ValorLiquidoNfse == rtl::Currency())
            a.ValorLiquidoNfse = v.ValorLiquidoNfse > rtl::Currency() ? v.ValorLiquidoNfse
                                 : v.ValorLiquidoNfse == rtl::Currency() ? a.BaseCalculo
                                                                         : a.ValorLiquidoNfse;
        iss = a.ValorIss;
        if (a.BaseCalculo > rtl::Currency()) base = a.BaseCalculo;
        if (a.Aliquota != 0) aliquota = a.Aliquota;
        liquido = a.ValorLiquidoNfse;
    } else if (a.BaseCalculo > rtl::Currency()) {
        base = a.BaseCalculo;
    }
    // Where neither the city nor the RPS gives the base (an ABRASF 2 RPS
    // carries none, and its layout lets the city leave it out), the base of
    // the note's own values: the services less the deductions and the
    // unconditional discount. A rate or a tax never stands beside a base
    // of 0,00.
    if (base == rtl::Currency() && (iss > rtl::Currency() || aliquota != 0)) {
        // Services of 1000 with deductions of 100 and an unconditional discount of 50 give a base
        // of 850. A result of zero or less is not used.
        const rtl::Currency calculada = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
        if (calculada > rtl::Currency()) base = calculada;
    }
    l.F("ValorIss", iss);
    l.F("OutrasRetencoes", v.OutrasRetencoes);
    l.F("BaseCalculo", base);
    l.F("Aliquota", aliquota);
    l.F("ValorLiquidoNfse", liquido);
    l.F("ValorIssRetido", v.ValorIssRetido);
    l.F("DescontoCondicionado", v.DescontoCondicionado);
    l.F("DescontoIncondicionado", v.DescontoIncondicionado);
    l.F("OutrosDescontos", v.OutrosDescontos);
    const bool retido = v.IssRetido == stRetencao;
    l.S("DescricaoTotalRetDemo", retido ? "TOTAL RETENÇÕES" : "TOTAL DEMONSTRATIVO");
    l.S("DescriçãoTributosFederais",
        retido ? "RETENÇÕES DOS TRIBUTOS FEDERAIS" : "DEMONSTRATIVO DOS TRIBUTOS FEDERAIS");
    l.F("ValorTotalNotaFiscal", v.TotalNota);
    l.F("ValorCargaTributaria", s.ValorCargaTributaria);
    l.F("PercentualCargaTributaria", s.PercentualCargaTributaria);
    l.S("FonteCargaTributaria", s.FonteCargaTributaria);
    l.Post();
}

void TREZoNFSeXDANFSeFR::CarregaItensServico(TNFSe& n) {
    IREZoNFSeXProvider* p = REZoNFSe() ? REZoNFSe()->Provider() : nullptr;
    TLinha l(*DataSet("ItensServico"));
    const TItemServicoCollection& itens = n.Servico.ItemServico;
    for (int i = 0; i < itens.Count(); ++i) {
        const TItemServicoCollectionItem& it = itens[i];
        l.Nova();
        l.S("DiscriminacaoServico", it.Descricao);
        // The numeric columns of this set are text, so the formatting is fixed here and not in the
        // template. Only the unit and total values get thousands grouping.
        l.S("Quantidade", Quantidade(it.Quantidade));
        l.S("ValorUnitario", Valor(it.ValorUnitario, true));
        l.S("ValorTotal", Valor(it.ValorTotal, true));
        if (p) l.S("Tributavel", rtl::Copy(p->SimNaoToDescricao(it.Tributavel), 1, 1));
        l.S("Unidade", it.Unidade);
        l.S("Aliquota", Valor(it.Aliquota, false));
        l.S("AliquotaISSST", Valor(it.AliquotaISSST, false));
        l.S("ValorISSST", Valor(it.ValorISSST, false));
        l.S("DescontoIncondicionado", Valor(it.DescontoIncondicionado, false));
        l.Post();
    }
    // Blank rows fill the items' frame: 7 beside the receipt stub, else 13.
    const int linhas = ImprimeCanhoto ? 7 : 13;
    // With 3 items and no stub this adds 10 rows. With 13 or more it adds none, and the items are
    // not cut.
    for (int i = itens.Count(); i < linhas; ++i) {
        l.Nova();
        l.S("DiscriminacaoServico", "");
        l.Post();
    }
}

void TREZoNFSeXDANFSeFR::CarregaParametros(TNFSe& n) {
    IREZoNFSeXProvider* p = REZoNFSe() ? REZoNFSe()->Provider() : nullptr;
    TLinha l(*DataSet("Parametros"));
    l.Nova();
    if (p) {
        l.S("ExigibilidadeISS", p->ExigibilidadeISSToDescricao(n.Servico.ExigibilidadeISS));
        l.S("NaturezaOperacao", p->NaturezaOperacaoToDescricao(n.NaturezaOperacao));
        if (n.RegimeEspecialTributacao != retNenhum)
            l.S("RegimeEspecialTributacao", p->RegimeEspecialTributacaoToDescricao(n.RegimeEspecialTributacao));
        l.S("OptanteSimplesNacional", p->SimNaoToDescricao(n.OptanteSimplesNacional));
        l.S("IncentivadorCultural", p->SimNaoToDescricao(n.IncentivadorCultural));
    }
    l.S("CodigoMunicipio", std::to_string(n.Servico.MunicipioIncidencia));
    l.S("MunicipioIncidencia", n.Servico.NomeMunicipioIncidencia);
    l.S("MunicipioPrestacao", n.Servico.MunicipioPrestacaoServico);
    l.S("OutrasInformacoes", n.OutrasInformacoes);
    l.S("InformacoesComplementares", n.InformacoesComplementares);
    l.S("CodigoObra", n.ConstrucaoCivil.CodigoObra);
    l.S("Art", n.ConstrucaoCivil.Art);
    if (!Prestador.Logo.empty()) l.S("Imagem", Prestador.Logo);
    // The report receives "0" when ExpandeLogoMarca is on and "1" when it is off. Both logos
    // follow the same setting, and a template has to read the flag in this sense.
    l.S("LogoExpandido", ExpandeLogoMarca ? "0" : "1");
    l.M("LogoCarregado", CarregarLogo(Prestador.Logo));
    if (!Logo.empty()) l.S("imgPrefeitura", Logo);
    l.S("LogoPrefExpandido", ExpandeLogoMarca ? "0" : "1");
    l.M("LogoPrefCarregado", CarregarLogo(Logo));
    l.S("Nome_Prefeitura", Prefeitura);
    l.S("CNPJPrefeitura", CNPJPrefeitura);
    // Any one of the four signs is enough to mark the note as cancelled, whether it comes from the
    // caller, the cancellation date, the note's status or the RPS status.
    std::string mensagem = Cancelada || n.NfseCancelamento.DataHora != 0 || n.SituacaoNfse == snCancelado ||
                                   n.StatusRps == srCancelado
                               ? "NFSe CANCELADA"
                               : "";
    if (REZoNFSe() && REZoNFSe()->Configuracoes().WebServices().AmbienteCodigo() == 2)
        mensagem = rtl::Trim(mensagem + "\r\nAMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    l.S("Mensagem0", mensagem);
    l.S("Sistema", Sistema.empty() ? std::string(kCreditoSistema) : Sistema);
    l.S("Usuario", Usuario);
    l.S("Site", Site);
    l.S("TipoRecolhimento", n.TipoRecolhimento);
    l.I("id_sis_legado", n.id_sis_legado);
    l.F("ValorCredito", n.ValorCredito);
    l.Post();
}

void TREZoNFSeXDANFSeFR::CarregaCondicaoPagamento(TNFSe& n) {
    IREZoNFSeXProvider* p = REZoNFSe() ? REZoNFSe()->Provider() : nullptr;
    const TCondicaoPagamento& c = n.CondicaoPagamento;
    {
        // The general condition gets exactly one row, even when there are no instalments. The
        // instalments go to a set of their own, one row each, which may receive none.
        TLinha l(*DataSet("CondicaoPagamento"));
        l.Nova();
        if (p) l.S("Condicao", p->CondicaoPagToStr(c.Condicao));
        l.S("Parcela", std::to_string(c.QtdParcela));
        l.Post();
    }
    TLinha l(*DataSet("CondicaoPagamentoParcelas"));
    for (int i = 0; i < c.Parcelas.Count(); ++i) {
        const TParcelasCollectionItem& x = c.Parcelas[i];
        l.Nova();
        if (p) l.S("Condicao", p->CondicaoPagToStr(x.Condicao));
        l.S("Parcela", x.Parcela);
        l.S("DataVencimento", data(x.DataVencimento));
        l.F("Valor", x.Valor);
        l.Post();
    }
}

// ---------------------------------------------------------------------------
// Preparation

void TREZoNFSeXDANFSeFR::CarregarModelo() {
    // The sets are registered again before the template is loaded, so that the report has them at
    // hand when it reads the template's references.
    FReport->ClearDataSets();
    for (const TDefinicao& d : kConjuntos) FReport->SetDataSet(d.nome, DataSet(d.nome));
    const std::string nome = rtl::Trim(FastFile);
    if (nome.empty()) throw EREZoNFSeXDANFSeFR("Caminho do arquivo de impressão do DANFSe não assinalado.");
    // Copy counts from 1, so for "danfse.fr3", with length 10, it takes 4 characters from position
    // 7 and yields ".fr3". Any setting without this ending is taken as the template's own text,
    // not as a path.
    if (rtl::UpperCase(rtl::Copy(nome, rtl::Length(nome) - 3, 4)) != ".FR3") {
        FModelo = FastFile;
    } else {
        const std::string caminho = rtl::StringReplace(nome, "\\", "/", rtl::rfReplaceAll);
        if (!rtl::FileExists(caminho))
            throw EREZoNFSeXDANFSeFR(rtl::Format("Caminho do arquivo de impressão do DANFSe \"%s\" inválido.", {nome}));
        // The text is kept after loading because AntesDeImprimir searches it for a second page.
        FModelo = rtl::ReadFileBytes(caminho);
    }
    FReport->LoadFromString(FModelo);
}

void TREZoNFSeXDANFSeFR::AplicarMargens() {
    double l, t, r, b;
    FReport->TemplateMargins(l, t, r, b);
    // Only a margin other than the form's own replaces the template's.
    auto usar = [](double v, double padrao, double& alvo) {
        // The comparison is exact. With MargemSuperior at 12 the top becomes 12, while 8, zero or
        // a negative value leaves the template's top as it is. Asking for exactly the default
        // therefore cannot override a template that differs.
        if (v > 0 && v != padrao) alvo = v;
    };
    usar(MargemSuperior, 8, t);
    usar(MargemInferior, 8, b);
    usar(MargemEsquerda, 6, l);
    usar(MargemDireita, 5.1, r);
    FReport->SetMargins(l, t, r, b);
}

// Expects the template to be loaded. With limpar false the new pages are added after those of
// earlier notes, and FPreparou then reflects the whole collection, not just this note.
void TREZoNFSeXDANFSeFR::Preparar(TNFSe& nfse, bool limpar) {
    CarregarDados(nfse);
    AplicarMargens();
    if (limpar) FPaginas.Pages.clear();
    FReport->PrepareInto(FPaginas, limpar);
    FPreparou = !FPaginas.Pages.empty();
}

// A note passed in takes precedence over the list and IndiceImpressao. Otherwise the index counts
// from 1, and zero or less joins all notes into one document. An empty list or an index past the
// end prepares nothing and returns false without clearing FPaginas, so callers must test the
// result before using the pages.
bool TREZoNFSeXDANFSeFR::PrepararRelatorio(TNFSe* nfse) {
    CarregarModelo();
    FPreparou = false;
    if (nfse) {
        Preparar(*nfse, true);
        return FPreparou;
    }
    if (!REZoNFSe()) throw EREZoNFSeXDANFSeFR("Propriedade REZoNFSe não assinalada.");
    TNotasFiscais& lista = REZoNFSe()->NotasFiscais();
    if (IndiceImpressao <= 0) {
        // Only the first note clears the old pages. The template is loaded once and reused for the
        // whole list.
        for (int i = 0; i < lista.Count(); ++i) Preparar(lista[i].NFSe(), i == 0);
    } else if (IndiceImpressao <= lista.Count()) {
        Preparar(lista[IndiceImpressao - 1].NFSe(), true);
    }
    return FPreparou;
}

// Items are recognised by their object names in the template, so renaming one there silently turns
// its rule off. Items with other names are left as they are.
void TREZoNFSeXDANFSeFR::AntesDeImprimir(report::TBeforePrintItem& item) {
    const std::string& nome = item.Name;
    if (nome == "Canhoto") {
        item.Visible = ImprimeCanhoto;
    } else if (nome == "Memo12") {
        if (FRps && item.Primitive && item.Primitive->kind == report::TPrimitive::Kind::Text)
            item.Primitive->Text = "Data do RPS";
    } else if (nome == "Memo13") {
        TClientDataSet* itens = DataSet("ItensServico");
        // The blank filler rows count as records too. The item is hidden when there are rows and
        // the template text contains a page named Page2.
        item.Visible = !(itens->RecordCount() > 0 && FModelo.find("name=\"Page2\"") != std::string::npos);
    } else if (nome == "imgQrCode") {
        TClientDataSet* id = DataSet("Identificacao");
        // The empty test comes first so that no field is read without a record. A note without a
        // link hides the item instead of encoding an empty text.
        const std::string link = id->IsEmpty() ? std::string() : id->FieldByName("LinkNFSe")->AsString();
        if (link.empty() || !item.Primitive)
            item.Visible = false;
        else
            report::SetQRCode(*item.Primitive, link, 1);
    }
}

// ---------------------------------------------------------------------------
// Preview, printing and PDF

void TREZoNFSeXDANFSeFR::ImprimirDANFSe(TNFSe* nfse) {
    if (REZoNFSe()) Provedor = REZoNFSe()->Configuracoes().Geral().Provedor;
    // Discards any index set earlier, so without a note passed in the whole list is printed as a
    // single job.
    IndiceImpressao = -1;
    if (!PrepararRelatorio(nfse)) return;
    report::TPrintJob job;
    job.Printer = Impressora;
    job.Copies = NumCopias() < 1 ? 1 : NumCopias();
    job.Title = NomeDocumento().empty() ? std::string("DANFSe") : NomeDocumento();
    if (MostraPreview) {
        // The preview works on its own copy of the pages, so preparing another report into
        // FPaginas does not change what it shows.
        auto paginas = std::make_shared<report::TPreparedReport>(FPaginas);
        auto* f = ui::New<report::TFormVisualizaRelatorio>(nullptr, paginas);
        // The form receives the same job and spooler as direct printing, because this method
        // returns after the preview without printing anything itself.
        f->Trabalho = job;
        f->Spooler = Spooler;
        if (MostrarPreview)
            MostrarPreview(*f);
        else
            f->ShowModal();
        delete f;
        return;
    }
    report::PrintReport(FPaginas, job, Spooler ? *Spooler : report::DefaultSpooler());
}

// Renders whatever FPaginas holds and prepares nothing itself, so a successful PrepararRelatorio
// must come first. The returned string holds the bytes of the PDF.
std::string TREZoNFSeXDANFSeFR::ExportarPDF() {
    report::TPdfInfo info;
    info.Author = info.Creator = Sistema;
    info.Subject = "Nota Fiscal de Serviço Eletrônica";
    info.Title = "DANFSe";
    return report::RenderPdf(FPaginas, info);
}

void TREZoNFSeXDANFSeFR::ImprimirDANFSePDF(TNFSe* nfse) {
    if (!REZoNFSe()) return;
    Provedor = REZoNFSe()->Configuracoes().Geral().Provedor;
    TNotasFiscais& lista = REZoNFSe()->NotasFiscais();
    for (int i = 1; i <= lista.Count(); ++i) {
        // Selecting one index per pass makes PrepararRelatorio clear the pages and prepare that
        // note alone, which gives one document per pass. The index stays at the last value used.
        IndiceImpressao = i;
        if (!PrepararRelatorio(nfse)) continue;
        const std::string doc = rtl::Trim(NomeDocumento());
        const std::string nome =
            PathPDF() + (doc.empty() ? NomeArquivoSeguro(REZoNFSe()->ObterIdArquivo(nfse ? nfse : &lista[i - 1].NFSe())) +
                                           "-nfse.pdf"
                                     : doc);
        const std::string pasta = rtl::ExtractFilePath(nome);
        if (!pasta.empty()) rtl::ForceDirectories(pasta);
        rtl::WriteFileBytes(nome, ExportarPDF(), true);
        // After a run over several notes this holds the path of the last file written.
        ArquivoPDF = nome;
        // A note passed in is written once and the loop ends. The list still drives the loop, so
        // with an empty list no file is written even for that note.
        if (nfse) break;
    }
}

void TREZoNFSeXDANFSeFR::ImprimirDANFSePDF(std::string& destino, TNFSe* nfse) {
    if (REZoNFSe()) Provedor = REZoNFSe()->Configuracoes().Geral().Provedor;
    // Uses IndiceImpressao as it was left, unlike ImprimirDANFSe, so set it first to choose
    // between one note and all. destino keeps its old content when nothing was prepared.
    if (PrepararRelatorio(nfse)) destino = ExportarPDF();
}

}  // namespace quarv::nfse
