/*
 * Holds the few operations of the note model: resetting a note, expanding the template of its
 * viewing address, masking a CNPJ or CPF, and two exact amount calculations. LinkNFSe works on a
 * copy of its parameters, fills the gaps from the note, then replaces the placeholders one after
 * another in a single string, with the issue date last. The helpers keep no state, so the only
 * note changed here is the one that Clear resets.
 */
#include "fiscal/nfse/REZoNFSeXClass.h"

#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

// Also runs from the constructor. Each value set here equals the member's initialiser in the
// class, so a default changed in one place has to change in the other.
void TNFSe::Clear() {
    NomeArq.clear();
    IdentificacaoRps.Tipo = trRPS;
    DataEmissao = 0;
    NaturezaOperacao = no1;
    RegimeEspecialTributacao = retNenhum;
    OptanteSimplesNacional = snNao;
    OptanteMEISimei = snNao;
    IncentivadorCultural = snNao;
    StatusRps = srNormal;
    RpsSubstituido.Numero.clear();
    RpsSubstituido.Serie.clear();
    RpsSubstituido.Tipo = trRPS;
    SituacaoNfse = snNormal;
    NfseCancelamento.DataHora = 0;
    NfseSubstituidora.clear();
    Numero.clear();
    CodigoVerificacao.clear();
    Competencia = 0;
    NfseSubstituida.clear();
    OutrasInformacoes.clear();
    InformacoesComplementares.clear();
    ValorCredito = 0;
    TipoEmissao = teNormalNFSe;
    EmpreitadaGlobal = EgOutros;
    ModeloNFSe.clear();
    Canhoto = tcNenhum;
    LogradouLocalPrestacaoServico = llpTomador;
    Servico.ItemServico.Clear();
    Servico.Deducao.Clear();
    CondicaoPagamento.Parcelas.Clear();
    Quartos.Clear();
    email.Clear();
    Despesa.Clear();
    Genericos.Clear();
    verAplic.clear();
    OptanteSN = osnNaoOptante;
    RegimeApuracaoSN = raFederaisMunicipalpeloSN;
}

// The length left after filtering picks the mask: 12345678000195 becomes 12.345.678/0001-95 and
// 12345678909 becomes 123.456.789-09. Check digits are not tested.
std::string MascararCnpjCpf(std::string_view documento) {
    const std::string d = rtl::CaracteresCPFCNPJ(documento);
    if (d.empty()) return {};
    if (d.size() == 14)
        return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" +
               d.substr(12, 2);
    if (d.size() == 11) return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
    return d;
}

namespace {

void Trocar(std::string& s, std::string_view de, std::string_view para) {
    s = rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

std::string SoAlfanumericos(std::string_view s) {
    std::string r;
    for (char c : s)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += c;
    return r;
}

}  // namespace

std::string TNFSe::LinkNFSe(const TLinkNFSeParam* param) const {
    if (!param) return {};
    TLinkNFSeParam p = *param;
    if (p.CodVerif.empty()) p.CodVerif = CodigoVerificacao;
    if (p.NumeroNFSe.empty()) p.NumeroNFSe = Numero;
    if (p.ChaveAcesso.empty()) p.ChaveAcesso = ChaveAcesso;
    // The fallback is the net value, not ValorServicos.
    if (p.ValorServico.empty()) p.ValorServico = rtl::CurrToStr(Servico.Valores.ValorLiquidoNfse);
    if (p.Cnpj.empty()) p.Cnpj = Prestador.IdentificacaoPrestador.CpfCnpj;
    if (p.InscMunic.empty()) p.InscMunic = Prestador.IdentificacaoPrestador.InscricaoMunicipal;
    if (p.ID.empty()) p.ID = infNFSe.ID;

    std::string s = p.Ambiente != 0 ? p.HomLinkURL : p.ProLinkURL;
    // "%CodVerifSoAlfanum%" is not a continuation of "%CodVerif%": the
    // placeholders end with "%", so the order of replacement is safe.
    Trocar(s, "%CodVerif%", p.CodVerif);
    Trocar(s, "%CodVerifSoAlfanum%", SoAlfanumericos(p.CodVerif));
    Trocar(s, "%NumeroNFSe%", p.NumeroNFSe);
    Trocar(s, "%ChaveAcesso%", p.ChaveAcesso);
    Trocar(s, "%ValorServico%", p.ValorServico);
    Trocar(s, "%Cnpj%", p.Cnpj);
    Trocar(s, "%CnpjComMascara%", MascararCnpjCpf(p.Cnpj));
    Trocar(s, "%InscMunic%", p.InscMunic);
    // Accents go first, because SoAlfanumericos drops any byte outside ASCII letters and digits:
    // São Paulo becomes saopaulo, not sopaulo.
    Trocar(s, "%xMunicipio%", rtl::LowerCase(SoAlfanumericos(rtl::RemoveAccents(p.xMunicipio))));
    Trocar(s, "%ID%", p.ID);

    const size_t ini = s.find("%DataEmissao:");
    if (ini != std::string::npos) {
        const size_t fim = s.find('%', ini + 1);
        if (fim != std::string::npos) {
            // The opening text has 13 characters and the closing percent sign one, hence 13 and 14
            // below: %DataEmissao:YYYYMMDD% has 22, which leaves the 8 of YYYYMMDD.
            const std::string marcador = s.substr(ini, fim - ini + 1);
            std::string formato = marcador.substr(13, marcador.size() - 14);
            if (formato.empty()) formato = "DD/MM/YYYY";
            // In a format string the slash and colon stand for the configured separators, so both
            // are fixed to keep the address independent of the machine's settings.
            rtl::TFormatSettings fs = rtl::FormatSettings();
            fs.DateSeparator = '/';
            fs.TimeSeparator = ':';
            Trocar(s, marcador, rtl::FormatDateTime(formato, rtl::DateOf(DataEmissao), fs));
        }
    }
    return s;
}

rtl::Currency ValorNaAliquota(rtl::Currency base, double aliquota) {
    return rtl::MulDivCurr(base, rtl::Currency::FromDouble(aliquota), 1, 100, 4);
}

// Rounding to cents first makes the division exact: 12.345 becomes 12.35, held as 123500
// ten-thousandths, and gives 1235.
int64_t CentavosNFSe(rtl::Currency v) { return rtl::RoundCurrHalfUp(v, 2).Raw() / 100; }

}  // namespace quarv::nfse
