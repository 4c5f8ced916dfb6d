/*
 * Produces the boleto fields and CNAB 400 records of bank 389 around one composed number.
 * ComporNossoNumeroCompleto builds it from the beneficiary and the title, and the bar code, the
 * printed field and the remittance detail all take it from there, so a change in it reaches the
 * three together. The record methods append one 400-character line per call to a shared list and
 * take the sequence number from its size, so they must run in file order: header, details,
 * trailer. The tables at the top translate between the bank's codes and the engine's occurrence
 * types.
 */
#include "payments/boleto/banks/REZoBancoMercantil.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Searched from the top by code and by type, so a repeated code or type would resolve to its first
// row. The texts carry no code; TipoOcorrenciaToDescricao puts it in front.
const TOcorrenciaBanco kOcorrenciasMercantil[] = {
    {2, oc::toRetornoRegistroConfirmado, "Entrada confirmada"},
    {3, oc::toRetornoRegistroRecusado, "Entrada rejeitada"},
    {4, 130, "Transferência de contrato"},
    {6, oc::toRetornoLiquidado, "Liquidado"},
    {9, 113, "Baixa Automática"},
    {10, 120, "Baixa pedido do cedente"},
    {12, oc::toRetornoAbatimentoConcedido, "Abatimento/Desconto concedido"},
    {13, oc::toRetornoAbatimentoCancelado, "Abatimento/Desconto cancelado"},
    {14, 295, "Alteração de vencimento"},
    {15, 207, "Liquidado em cartório"},
    {16, 134, "Liquidado com cheque a compensar"},
    {19, 223, "Alteração de instrução protesto"},
    {22, 108, "Alteração de seu número"},
    {23, 165, "Liquidado por débito em conta"},
    {24, 209, "Liquidado pelo Banco Correspondente"},
    {31, 117, "Baixa franco de pagamento"},
    {55, 103, "Instrução codificada"},
    {56, 318, "Sustar protesto e manter em carteira"},
    {65, 252, "Emissão de Segunda via de aviso"},
    {83, 264, "Cobrança automática de tarifas"},
    {85, 124, "Baixa de título protestado"},
};

const TCodigoTipo kTiposRemessaMercantil[] = {{2, 1},   {4, 3},   {5, 4},   {6, 7},   {7, 25},  {9, 9},
                                             {10, 26}, {18, 11}, {19, 12}, {31, 16}, {34, 28}, {90, 33}};

// The movement code the detail writes (not the inverse of the table above).
const TTipoCodigo kMovimentosMercantil[] = {{1, "02"},  {3, "04"},  {4, "05"}, {7, "06"}, {9, "09"},
                                           {11, "18"}, {12, "19"}, {15, "08"}, {16, "31"}};

}  // namespace

TREZoBancoMercantil::TREZoBancoMercantil(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 389;
    Digito = 1;
    Nome = "Banco Mercantil";
    // The number has six digits here, and the composition below counts on that width.
    TamanhoMaximoNossoNum = 6;
    TamanhoCarteira = 2;
}

std::string TREZoBancoMercantil::Modalidade() const {
    const std::string m = rtl::Trim(Cedente().Modalidade);
    // Two characters exactly, because the composed number is later cut by position: "7" and an
    // empty modality both give "22".
    return m.size() == 2 ? m : "22";
}

std::string TREZoBancoMercantil::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    CalcDigito.Reset();
    // The digit covers more than the number itself: agency 1234, modality 22, carteira 09 and
    // number 000345 give "12342209000345" and digit 0, while modality 21 gives 1.
    CalcDigito.Documento = Cedente().GetAgencia() + Modalidade() + t.GetCarteira() + EsquerdaZeros(t.GetNossoNumero(), 6);
    CalcDigito.Calcular();
    return std::to_string(CalcDigito.DigitoFinal());
}

std::string TREZoBancoMercantil::ComporNossoNumeroCompleto(TREZoTitulo& t) {
    return EsquerdaZeros(Cedente().GetAgencia(), 4) + Modalidade() + ZT(t.GetCarteira(), 2) +
           EsquerdaZeros(t.GetNossoNumero(), 6) + CalcularDigitoNossoNumero(t);
}

// A return detail's account is the seven digits of 030-036 (its digit at
// 037), the frame's, before the shop's number at 038-062 (the ten of the
// layout's account length took that number's first characters).
int TREZoBancoMercantil::GetTamanhoContaRetorno() { return 7; }

// Drops the four agency characters, so "123422090003450" prints as "22090003450".
std::string TREZoBancoMercantil::MontarCampoNossoNumero(TREZoTitulo& t) { return ComporNossoNumeroCompleto(t).substr(4); }

std::string TREZoBancoMercantil::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.CodigoCedente;
}

std::string TREZoBancoMercantil::MontarCodigoBarras(TREZoTitulo& t) {
    // The free field is 15 + 9 + 1 = 25 characters. EsquerdaZeros keeps the text on the left and
    // fills behind it, so beneficiary "1234567" becomes "123456700"; the last character tells
    // whether the title has a discount.
    const std::string livre =
        CampoLivreConferido(ComporNossoNumeroCompleto(t) + EsquerdaZeros(Cedente().CodigoCedente, 9) +
                                (t.ValorDesconto > rtl::Currency() ? "0" : "2"),
                            t);
    // Bank and currency (4), due date factor (4), cents (10) and free field (25) make 43 digits;
    // the inserted check digit completes the 44.
    return InserirDigitoCodigoBarras("3899" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoMercantil::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).X(rtl::SomenteNumeros(c.GetAgencia()), 4);
    // The field widths of the header must add up to 400, with the file number at 390-394 and the
    // sequence fixed at 000001, as this is the first line.
    r.L(DigitosZT(c.GetCNPJCPF(), 15)).Brancos(1).X(c.Nome, 30).L("389").X("BANCO MERCANTIL", 15);
    r.Data(AgoraBoleto(), false).Brancos(281).L("01600   ").Z(numeroRemessa, 5).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoMercantil::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const bool multa = t.PercentualMulta > 0;
    TRegistroCNAB r(400);
    r.L("1").L(multa ? "092" : "000");
    // The percentage goes out times one hundred: 2% is written as 200 in thirteen digits.
    r.L(NumeroNoCampo(CemVezes(t.PercentualMulta), 13, t, "multa"));
    // The fine starts the day after the due date, so 20/05/24 gives 210524; dates count in days,
    // hence the + 1. A title with no due date passes 0 instead of day 1. Here ZT puts the zeros in
    // front: "001234567".
    r.Data(t.GetVencimento() > 0 ? t.GetVencimento() + 1 : 0, false).Brancos(5).ZT(c.CodigoCedente, 9);
    r.ZT(t.SeuNumero, 25).X(ComporNossoNumeroCompleto(t), 15).Brancos(5).L(DigitosZT(c.GetCNPJCPF(), 15));
    r.L(CentavosNoCampo(t.GetValorDocumento(), 10, t, "documento")).L("1");
    // Types missing from the movement table go out as "01"; type 15 gives "08".
    r.L(CodigoDoTipo(kMovimentosMercantil, t.OcorrenciaOriginal.Tipo, "01")).X(t.NumeroDocumento, 10);
    r.Data(t.GetVencimento(), false).L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("389").L("00000");
    r.L("01").L(t.Aceite == 0 ? "S" : "N").Data(t.DataDocumento, false);
    // A one-digit instruction is filled on its right: "6" is written as "60", and an empty one as
    // "00".
    r.X(EsquerdaZeros(rtl::Trim(t.Instrucao1), 2), 2).X(EsquerdaZeros(rtl::Trim(t.Instrucao2), 2), 2);
    r.L(NumeroNoCampo(CemVezes(t.ValorMoraJuros), 13, t, "juros"));
    r.Data(t.DataDesconto, false).L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto")).Zeros(13).Zeros(13);
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99").L(DigitosZT(s.CNPJCPF, 14));
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, s.Numero, 40), 40).X(s.Bairro, 12);
    r.X(EsquerdaZeros(s.CEP, 8), 8);
    r.X(s.Cidade, 15).X(s.UF, 2).X(s.SacadoAvalista().NomeAvalista, 30).Brancos(12).L("1");
    // Lines already in the list plus this one: the first detail after the header is 000002.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoMercantil::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // The trailer counts itself too, so a file with two titles ends in 000004.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoMercantil::CodOcorrenciaToTipo(int codigo) {
    for (const auto& o : kOcorrenciasMercantil)
        if (o.codigo == codigo) return o.tipo;
    return oc::toTipoOcorrenciaNenhum;
}

std::string TREZoBancoMercantil::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasMercantil)
        if (o.tipo == tipo) return ZN(o.codigo, 2);
    // A type outside the table gives an empty code, where TipoOcorrenciaToDescricao gives "00-".
    return {};
}

std::string TREZoBancoMercantil::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasMercantil)
        if (o.tipo == tipo) return ZN(o.codigo, 2) + "-" + o.texto;
    return "00-";
}

TREZoTipoOcorrencia TREZoBancoMercantil::CodOcorrenciaRemessaToTipo(int codigo) {
    // Unlisted movement codes, such as 8, are read as a plain registration.
    return TipoDoCodigo(kTiposRemessaMercantil, codigo, oc::toRemessaRegistrar);
}

}  // namespace quarv::boleto
