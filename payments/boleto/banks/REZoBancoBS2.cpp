/*
 * Builds the fixed-width CNAB 400 remittance for bank 218, reads the bank's return back into
 * titles and refuses CNAB 240 by throwing. A remittance grows in one shared list of lines: the
 * header goes in first, then the details of the titles, then the trailer, and the later line
 * numbers come from the size of that list, so this order must hold. The number and check digit
 * written in the detail also enter the bar code's free field. On a return, the occurrence code
 * passes through a small local table, while the other occurrence and reason translations are left
 * to TREZoBancoInter.
 */
#include "payments/boleto/banks/REZoBancoBS2.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "payments/boleto/banks/REZoBancoInter.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Pairs of return code and occurrence kind, used for reading alone: code 6 becomes kind 205. A
// code not listed, such as 7, becomes toTipoOcorrenciaNenhum.
const TCodigoTipo kOcorrenciasBS2[] = {{2, 246}, {3, 247}, {6, 205}, {9, 122}, {10, 113}, {99, 202}};
const char* const kSemCNAB240BS2 = "Não permitido para o layout deste banco.";

}  // namespace

TREZoBancoBS2::TREZoBancoBS2(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 6;
    Nome = "Banco Bs2";
    Numero = 218;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 8;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = "012";
    // Two choices hang on this value: below 6 the check digit for remainders 0 and 1 is "1", and
    // above 1 the detail takes its other arrangement of fine, rebate and issuer fields. Raising it
    // can change records and bar codes alike.
    LayoutVersaoArquivo = 1;
}

std::string TREZoBancoBS2::GetLocalPagamento() { return "Pagável em qualquer banco, mesmo após vencimento"; }

std::string TREZoBancoBS2::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    CalcDigito.Reset();
    CalcDigito.Documento = t.GetNossoNumero();
    CalcDigito.Calcular();
    // Remainder 6, as for number 12345, gives 11 - 6 = 5. Remainders 0 and 1 would give 11 and 10,
    // which do not fit one position, so they share a fixed digit.
    const int r = CalcDigito.ModuloFinal();
    if (r <= 1) return LayoutVersaoArquivo < 6 ? "1" : "0";
    return std::to_string(11 - r);
}

std::string TREZoBancoBS2::MontarCampoNossoNumero(TREZoTitulo& t) {
    // Padding to eleven and dropping the first character leaves the last ten digits, so the field
    // with its check digit is eleven long: 12345 becomes 0000012345 and then 00000123455.
    return ZT(t.GetNossoNumero(), 11).substr(1, 10) + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoBS2::MontarCampoLivre(TREZoTitulo& t) {
    // 3 + 10 + 11 + 1 characters make the 25 of a bar code's free field, so a change in one part's
    // width must be balanced in another.
    return CampoLivreConferido("001" + ZT(Cedente().CodigoCedente, 10) + MontarCampoNossoNumero(t) + "8", t);
}

std::string TREZoBancoBS2::MontarCampoCodigoCedente(TREZoTitulo&) {
    return Cedente().GetAgencia() + "/" + Cedente().CodigoCedente;
}

std::string TREZoBancoBS2::EspecieParaCodigo(const std::string& especie) {
    const std::string e = rtl::UpperCase(rtl::Trim(especie));
    return e == "DM" ? "0" : e == "DS" ? "6" : "9";
}

std::string TREZoBancoBS2::CodigoParaEspecie(const std::string& codigo) {
    return codigo == "0" ? "DM" : codigo == "1" ? "DS" : "OUT";
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoBS2::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    NumeroRemessa = numeroRemessa;
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).X(rtl::SomenteNumeros(c.GetCNPJCPF()), 14).Brancos(6).X(c.Nome, 30);
    r.L("218").X("BS2", 15).Data(AgoraBoleto(), true).Zeros(9).Zeros(8).ZT(DensidadeGravacao, 3).Brancos(164);
    r.Z(LayoutVersaoArquivo, 3).Brancos(100).Z(numeroRemessa, 5).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

// The detail, and for carteira 41 the payer's e-mail with the first NF-e key.
void TREZoBancoBS2::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const bool versao2 = LayoutVersaoArquivo > 1;
    const std::string avalista = rtl::Trim(av.CNPJCPF).empty() ? "0" : av.Pessoa == pJuridica ? "2" : "1";
    TRegistroCNAB r(400);
    r.L("1").Zeros(10).Brancos(5).L(avalista).L(DigitosZT(av.CNPJCPF, 14)).Brancos(3).X(t.SeuNumero, 25);
    r.L(MontarCampoNossoNumero(t)).ZT(c.CodigoCedente, 10).Brancos(10).L(t.MultaValorFixo ? "1" : "2");
    // The fine fills one of two neighbouring fields and zeros the other: a fixed 10,00 gives
    // 000000001000 and 0000, while 2 percent gives twelve zeros and 0200.
    r.L(t.MultaValorFixo ? CemVezesNoCampo(t.PercentualMulta, 12, t, "multa") : std::string(12, '0'));
    r.L(t.MultaValorFixo ? "0000" : CemVezesNoCampo(t.PercentualMulta, 4, t, "multa")).ZT(rtl::Trim(t.GetCarteira()), 2);
    r.L(t.OcorrenciaOriginal.Tipo == oc::toRemessaBaixar ? "09" : "01").X(t.NumeroDocumento, 10);
    r.Data(t.GetVencimento(), true).L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).Brancos(5);
    r.L(versao2 ? (c.ResponEmissao != tbCliEmite ? "M" : "N") : "0").L(EspecieParaCodigo(t.EspecieDoc));
    r.L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true).Brancos(2).L("0");
    r.L(CemVezesNoCampo(t.ValorMoraJuros, 12, t, "juros")).Data(t.ValorDesconto > rtl::Currency() ? t.DataDesconto : 0, true);
    r.L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto"));
    // Both branches write 24 characters, positions 195 to 218 (11 + 13, or 11 + 8 + 5), so the
    // payer's data starts at 219 either way.
    if (versao2)
        r.Brancos(11).L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento"));
    else
        r.L(CemVezesNoCampo(t.PercentualMulta, 11, t, "multa")).Data(t.DataLimitePagamento, true).L("00000");
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99").L(DigitosZT(s.CNPJCPF, 14));
    r.X(SemAcentos(s.NomeSacado), 40);
    r.X(SemAcentos(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40)), 40);
    r.X(SemAcentos(s.Bairro), 12);
    r.X(rtl::SomenteNumeros(s.CEP), 8).X(SemAcentos(s.Cidade), 15).X(s.UF, 2).X(SemAcentos(s.NomeSacado), 40);
    r.L("00").L("0").Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    if (rtl::Trim(t.GetCarteira()) != "41") return;
    TRegistroCNAB e(400);
    e.L("2").X(s.Email, 120).Brancos(229);
    e.ZT(t.ListaDadosNFe.empty() ? std::string() : t.ListaDadosNFe.front().ChaveNFe, 44);
    e.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(e.Texto())));
}

void TREZoBancoBS2::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

std::string TREZoBancoBS2::GerarRegistroHeader240(int) { throw rtl::Exception(kSemCNAB240BS2); }
void TREZoBancoBS2::LerRetorno240(const TLinhasRetorno&) { throw rtl::Exception(kSemCNAB240BS2); }

// The given name, or the first free "BS2_REM_<ddmmyyyy>_<nn>.rem" of the folder.
std::string TREZoBancoBS2::GetNomeArquivoRemessa() {
    const TREZoBoleto& b = Boleto();
    if (!b.NomeArqRemessa.empty()) return rtl::PathCombine(b.DirArqRemessa, b.NomeArqRemessa);
    const std::string prefixo = "BS2_REM_" + rtl::FormatDateTime("ddmmyyyy", HojeBoleto()) + "_";
    for (int i = 0;; ++i) {
        const std::string nome = rtl::PathCombine(b.DirArqRemessa, prefixo + ZN(i, 2) + ".rem");
        // Nothing is created here, so two calls before the file is written give the same name.
        if (!rtl::FileExists(nome)) return nome;
    }
}

void TREZoBancoBS2::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // An empty return has an empty header, whose bank number reads as -1, so it is refused here
    // too.
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 102), false);
    // The old titles go once the header is accepted; a return from another bank leaves the list as
    // it was.
    b.ListadeBoletos.clear();
    // Skips the header and the last line. The test is i + 1 < size() because size() - 1 would wrap
    // around on an empty list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        t.SeuNumero = t.NumeroDocumento = rtl::Trim(DeLatin1(Campo(l, 120, 129)));
        t.SetNossoNumero(Campo(l, 60, 70));
        t.SetCarteira(Campo(l, 108, 109));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 110, 111), 0));
        t.EspecieDoc = CodigoParaEspecie(Sub(l, 175, 175));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 154, 166)));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 253, 265));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 112, 119), false);
        // A date of zeros leaves the title's own date untouched; the credit date below follows the
        // same rule.
        if (LerNumeroCNAB(Campo(l, 146, 153)) != 0) t.SetVencimento(LerDataCNAB(Campo(l, 146, 153), false));
        if (LerNumeroCNAB(Campo(l, 81, 88)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 81, 88), false);
    }
}

// ---- Code tables (Inter's, but for the return codes) -----------------------------------------

TREZoTipoOcorrencia TREZoBancoBS2::CodOcorrenciaToTipo(int codigo) {
    return TipoDoCodigo(kOcorrenciasBS2, codigo, oc::toTipoOcorrenciaNenhum);
}

std::string TREZoBancoBS2::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    // Not the inverse of CodOcorrenciaToTipo: code 99 is read as kind 202, yet kind 202 gives
    // Inter's code 16.
    return TREZoBancoInter::CodigoDoTipoTabela(tipo);
}

std::string TREZoBancoBS2::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    return TREZoBancoInter::TextoDoCodigoTabela(rtl::StrToInt(TipoOcorrenciaToCod(tipo)));
}

std::string TREZoBancoBS2::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    return TREZoBancoInter::MotivoTabela(tipo, motivo);
}

TREZoTipoOcorrencia TREZoBancoBS2::CodOcorrenciaRemessaToTipo(int codigo) {
    return TREZoBancoInter::TipoRemessaTabela(codigo);
}

}  // namespace quarv::boleto
