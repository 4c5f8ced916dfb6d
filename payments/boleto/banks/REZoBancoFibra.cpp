/*
 * Implements one bank's rules: check digits, the free field, the printed fields, the CNAB 400
 * remittance and the reading of the CNAB 400 return. The carteira conversions feed the digit, and
 * the digit feeds the free field, the printed number and the remittance detail, so a change to the
 * padding in one of them shows in all of these. Records are appended to a shared list whose size
 * gives the next sequence number. The return reader checks the header against the bank and the
 * beneficiary before it replaces the title list, then turns type 1 lines into titles through the
 * code tables below.
 */
#include "payments/boleto/banks/REZoBancoFibra.h"

#include <algorithm>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// Pairs of return code and internal kind. No kind appears twice, so TipoOcorrenciaToCod can search
// the table backwards and find one code; a repeated kind would make the first row win.
const TCodigoTipo kOcorrenciasFibra[] = {
    {2, 246},  {3, 247},  {4, 99},   {5, 98},   {6, 205},  {7, 206},  {8, 207},  {9, 127},  {10, 120},
    {12, 92},  {13, 91},  {14, 295}, {15, 126}, {16, 202}, {17, 100}, {19, 241}, {20, 242}, {21, 333},
    {23, 186}, {32, 124}, {35, 97},  {36, 156}, {37, 160}, {38, 256}, {65, 134}, {69, 133}, {71, 198},
    {72, 113}, {74, 329}, {75, 208}, {90, 201}, {95, 109}, {96, 263}, {97, 159}, {98, 264}, {99, 158},
};

// The bank's texts by return code (some codes have none).
const TCodigoTexto kTextosFibra[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {5, "05-Campo Livre Alterado"},
    {6, "06-Liquidação Normal"},
    {8, "08-Liquidação em Cartório"},
    {9, "09-Baixa Automática"},
    {10, "10-Baixa por ter sido liquidado"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Baixa Rejeitada"},
    {16, "16-Instrução Rejeitada"},
    {19, "19-Confirma instrução de protesto"},
    {20, "20-Confirma instruão de sustação de protesto"},
    {22, "22-Confirma recebimento de ordem de não protestar"},
    {23, "23-Protesto enviado a cartório"},
    {24, "24-Confirma recebimento de ordem de não protestar"},
    {28, "28-Débito de Tarifas/Custas – Correspondentes"},
    {40, "40-Tarifa de Entrada (debitada na Liquidação)"},
    {43, "43-Baixado por ter sido protestado"},
    {96, "96-Tarifa Sobre Instruções - Mês Anterior"},
    {97, "97-Tarifa de Baixas - Mês Anterior"},
    {98, "98-Tarifa de Entradas - Mês Anterior"},
    {99, "99-Custas de protesto - Mês Anterior"},
};

// The two remittance tables mirror each other, one searched by kind and the other by code: kind 11
// gives "18" and code 18 gives 11. A new movement has to go into both, or it will not survive the
// round trip.
const TTipoCodigo kMovimentosFibra[] = {{1, "02"}, {3, "04"}, {7, "06"}, {9, "09"}, {11, "18"}};
const TCodigoTipo kTiposRemessaFibra[] = {{2, 1}, {4, 3}, {6, 7}, {9, 9}, {18, 11}};

}  // namespace

TREZoBancoFibra::TREZoBancoFibra(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Digito = 0;
    Nome = "FIBRA";
    Numero = 224;
    // Ten digits, the same width that the free field and the check digit pad the number to and
    // that the return reader takes from 63-72.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 9;
    TamanhoCarteira = 3;
    LayoutVersaoArquivo = 22;
    LayoutVersaoLote = 0;
    DensidadeGravacao.clear();
    OrientacoesBanco.Add("TÍTULO CEDIDO AO BANCO FIBRA SA A SER PAGO APENAS POR ESTE BOLETO.");
}

std::string TREZoBancoFibra::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

std::string TREZoBancoFibra::GetDigitoCalculado() {
    // Reads what the last calculation left in CalcDigito, so one must have run before. A remainder
    // of 1 is shown as "P" instead of a digit. The free field does not come through here: it uses
    // DigitoNossoNumeroModulo10.
    return CalcDigito.ModuloFinal() == 1 ? "P" : std::to_string(CalcDigito.DigitoFinal());
}

// The engine holds a numeric carteira zero-filled ("006"): its number counts.
std::string TREZoBancoFibra::CarteiraNumerica(TREZoTitulo& t) {
    const std::string c = t.GetCarteira();
    // The letter is compared exactly, so a lower-case "d" is returned unchanged, as is a carteira
    // such as "112".
    if (c == "D") return "110";
    if (rtl::IsDigits(c) && Inteiro(c) == 6) return "121";
    return c;
}

std::string TREZoBancoFibra::CarteiraRemessa(TREZoTitulo& t) {
    const std::string c = t.GetCarteira();
    // A carteira that is not numeric becomes -1, which matches neither number below, so its text
    // passes through unchanged.
    const int n = rtl::IsDigits(c) ? Inteiro(c) : -1;
    return n == 110 ? "D" : n == 121 ? "6" : c;
}

std::string TREZoBancoFibra::DigitoNossoNumeroModulo10(TREZoTitulo& t) {
    // The digit covers 17 digits: agency, numeric carteira and number. For 1234, 110 and
    // 0000012345, doubling alternate digits from the right and adding the digits of the products
    // gives 32, and 40 - 32 = 8.
    return DigitoModulo10(ZT(Cedente().GetAgencia(), 4) + ZT(CarteiraNumerica(t), 3) + ZT(t.GetNossoNumero(), 10));
}

std::string TREZoBancoFibra::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // The widths add up to 25: agency 4, carteira 3, operation 7, number 10 and digit 1. With
    // operation 1234567 and number 12345 this gives 1234 110 1234567 0000012345 8.
    return CampoLivreConferido(ZT(c.GetAgencia(), 4) + ZT(CarteiraNumerica(t), 3) + ZT(c.Operacao, 7) +
                                   ZT(t.GetNossoNumero(), 10) + DigitoNossoNumeroModulo10(t),
                               t);
}

std::string TREZoBancoFibra::MontarCampoNossoNumero(TREZoTitulo& t) {
    return CarteiraNumerica(t) + "/" + t.GetNossoNumero() + "-" + DigitoNossoNumeroModulo10(t);
}

std::string TREZoBancoFibra::MontarCampoCodigoCedente(TREZoTitulo&) {
    return ZT(Cedente().GetAgencia(), 4) + "/" + ZT(Cedente().GetConta(), 9);
}

// Both checks are empty, so neither the agency digit nor the account digit is ever refused here.
void TREZoBancoFibra::ValidarDigitoAgencia() {}
void TREZoBancoFibra::ValidarDigitoConta() {}

// For CNAB 400 this is the column where LerRetorno400 starts reading the number.
int TREZoBancoFibra::GetPosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 38 : 63; }

std::string TREZoBancoFibra::GetCodigoEspecieDocumento(TREZoTitulo& t) {
    static const struct {
        const char *especie, *codigo;
    } k[] = {{"DM", "01"}, {"NP", "02"}, {"CQ", "03"}, {"LC", "04"}, {"REC", "05"},
             {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OUT", "99"}};
    for (const auto& x : k)
        if (rtl::SameText(t.EspecieDoc, x.especie)) return x.codigo;
    // An unlisted species goes back as it came. That also lets a value that is already a code,
    // such as "01", pass through unchanged.
    return t.EspecieDoc;
}

std::string TREZoBancoFibra::CodigoMultaRemessa(TREZoTitulo& t) {
    // A zero or negative penalty gives "0", whatever MultaValorFixo says; the detail then writes
    // thirteen zeros as its amount.
    if (!(t.PercentualMulta > 0)) return "0";
    return t.MultaValorFixo ? "2" : "1";
}

// The message record of a title with message lines: "20" and its first five
// lines. The bank's detail does not carry it into the file.
std::string TREZoBancoFibra::GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) {
    const rtl::TStringList& m = t.Mensagem();
    if (m.Count() == 0) return {};
    TRegistroCNAB r(400);
    r.L("20");
    for (int i = 0; i < std::min(m.Count(), 5); ++i) r.X(m[i], 69);
    // The blanks fill up to column 394 however many lines were written: five lines use 2 + 5 x 69
    // = 347 columns and leave 47 blanks, one line uses 71 and leaves 323. The sequence number
    // takes the last six columns.
    r.Brancos(394 - r.Tamanho()).Z(numeroRegistro + 1, 6);
    return MaiusculasLatin1(std::move(r.Texto()));
}

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoFibra::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    linhas.push_back(MaiusculasLatin1(Header400Remessa(Cedente().CodigoCedente, Cedente().Nome, 224, Nome)));
}

// Raises instead of returning an empty header, so asking for this layout stops the remittance;
// TemCNAB240 answers false to match.
std::string TREZoBancoFibra::GerarRegistroHeader240(int) { throw rtl::Exception("Não implementado CNAB240"); }

// The detail, its NF-e records and the guarantor's record.
void TREZoBancoFibra::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string codigoMulta = CodigoMultaRemessa(t);
    // Days from the due date to the start of the penalty, in two digits: three days after gives
    // "03". A date on or before the due date, or none at all, gives "00".
    const std::string diasMulta =
        t.DataMulta > venc ? ContagemEm(rtl::DaysBetween(venc, t.DataMulta), 2,
                                        "[" + t.GetNossoNumero() + "] Dias de multa excedem o campo")
                           : "00";
    const std::string carteira = CarteiraRemessa(t);
    TRegistroCNAB r(400);
    // The fields are written strictly from left to right, so a changed width moves every column
    // after it. The beneficiary code lands at 018-037.
    r.L("1").ZT(GetTipoInscricaoCedente(), 2).L(DigitosZT(c.GetCNPJCPF(), 14)).X(c.CodigoCedente, 20);
    r.X(t.NumeroDocumento, 25).X(t.GetNossoNumero() + DigitoNossoNumeroModulo10(t), 11).Zeros(13).Brancos(3);
    r.L(codigoMulta).L(codigoMulta == "0" ? std::string(13, '0') : CemVezesNoCampo(t.PercentualMulta, 13, t, "multa"));
    // One column is left for the carteira, so just its first character goes: "D" for 110, "6" for
    // 121, "1" for 112.
    r.L(diasMulta).Brancos(2).X(carteira.empty() ? "0" : carteira.substr(0, 1), 1);
    r.L(TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)).X(t.SeuNumero, 10).Data(venc, false);
    r.L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).L("224").L("0000").L("0");
    r.X(GetCodigoEspecieDocumento(t), 2).L(GetCodigoAceite(t)).Data(t.DataDocumento, false);
    r.L(MontarInstrucoesProtesto(t)).L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros"));
    // A discount date before 2000 counts as unset and is written as zeros. The amount on the next
    // line is written regardless of the date.
    r.Data(t.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? t.DataDesconto : 0, false);
    r.L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto")).L(CentavosNoCampo(t.ValorIOF, 13, t, "IOF"));
    r.L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento")).ZT(GetTipoInscricaoSacado(t), 2);
    r.L(DigitosZT(s.CNPJCPF, 14)).X(s.NomeSacado, 30).Brancos(10);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 12).X(s.CEP, 8);
    r.X(s.Cidade, 15).X(s.UF, 2).X(av.NomeAvalista, 30).Brancos(4).Brancos(6);
    r.L(ContagemEm(t.GetDiasDeProtesto(), 2, "[" + t.GetNossoNumero() + "] Dias de protesto excedem o campo"));
    // The header is already in the list, so the first detail gets number 2. The number is taken
    // before the record is pushed, hence the + 1.
    r.L("0").Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    // The detail is checked whole before it joins the file; a companion record
    // refused takes the title's records out again.
    const size_t antes = linhas.size();
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    try {
        RegistrosNFe400(t, linhas, true);
        // The guarantor's record depends on its tax number, not on its name: a guarantor with a
        // name alone appears just in the detail. Its sequence number is computed here, after the
        // NF-e records have been added.
        if (!rtl::Trim(av.CNPJCPF).empty())
            linhas.push_back(MaiusculasLatin1(RegistroAvalista400(av, GetTipoInscricaoAvalista(t),
                                                                 static_cast<int64_t>(linhas.size()) + 1, false)));
    } catch (...) {
        // The size was taken before the detail was pushed, so the detail goes too and the sequence
        // has no gap if the caller carries on with another title.
        linhas.resize(antes);
        throw;
    }
}

// ---- CNAB 400 return -----------------------------------------------------------------------

void TREZoBancoFibra::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // The fallback -1 can never equal the bank's number, so a header without a readable number is
    // refused. This check and the next one run before anything is stored, which keeps the current
    // titles when a file is refused.
    if (NumeroOu(Sub(h, 77, 79), -1) != Numero)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    const std::string codigo = rtl::Trim(DeLatin1(Sub(h, 27, 46)));
    if (!b.LeCedenteRetorno && codigo != c.CodigoCedente)
        throw rtl::Exception(rtl::Format("Convênio: %s do arquivo não correspondem aos dados do Cedente!", {codigo}));
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    const std::string_view l1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    c.SetTipoInscricao(NumeroOu(Sub(l1, 2, 3), 0) == 1 ? pFisica : pJuridica);
    b.ListadeBoletos.clear();
    // Skips the header and the last line, taken as the trailer. Writing i + 1 < size() avoids
    // size() - 1, which would wrap around on an empty list.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        // The beneficiary is known by its code, which the remittance writes
        // in the header (027-046) and in each detail (018-037): no agency
        // and account are read from it.
        if (b.LeCedenteRetorno) {
            c.Nome = nome;
            c.CodigoCedente = codigo;
            t.SetCarteira(Campo(l, 83, 85));
        }
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        t.EspecieDoc = DeLatin1(Campo(l, 174, 175));
        // The lookup works on the title, so the file's text is stored first and then replaced by
        // its code: "DM" becomes "01".
        t.EspecieDoc = GetCodigoEspecieDocumento(t);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Campo(l, 90, 91), 0));
        if (t.OcorrenciaOriginal.Tipo == oc::toRetornoRegistroRecusado)
            t.DescricaoMotivoRejeicaoComando().Add(DeLatin1(Campo(l, 241, 380)));
        if (LerNumeroCNAB(Campo(l, 119, 124)) != 0) t.SetVencimento(LerDataCNAB(Campo(l, 119, 124)));
        t.SetNossoNumero(Campo(l, 63, 72));
        if (LerNumeroCNAB(Campo(l, 111, 116)) > 0) t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        // Runs after the date of 119-124 and replaces it when filled. With 150524 there and 200524
        // here the title falls due on 20 May; with zeros here it stays at 15 May.
        if (LerNumeroCNAB(Campo(l, 147, 152)) > 0) t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        // A refused record carries its reasons from 241 on, over the amounts.
        if (t.OcorrenciaOriginal.Tipo != oc::toRetornoRegistroRecusado) {
            t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
            t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
            t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        }
        // For a refused record ValorRecebido was not read above, so the paid amount stays at the
        // title's initial value as well.
        t.ValorPago = t.ValorRecebido;
        if (LerNumeroCNAB(Campo(l, 386, 391)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 386, 391));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.Liquidacao.Banco = NumeroOu(Campo(l, 166, 168), -1);
        t.Liquidacao.Agencia = DeLatin1(Campo(l, 169, 172));
        t.Liquidacao.Origem.clear();
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoFibra::CodOcorrenciaToTipo(int codigo) {
    return TipoDoCodigo(kOcorrenciasFibra, codigo, oc::toRetornoOutrasOcorrencias);
}

// A kind reaches the bank's text through the code that gives it.
std::string TREZoBancoFibra::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasFibra)
        if (o.tipo == tipo) return ZN(o.codigo, 2);
    return {};
}

std::string TREZoBancoFibra::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // A kind without a code yields an empty string, which becomes -1 and finds no text. A code may
    // also have a kind but no text, as 38 does; both cases return an empty description.
    const char* t = BuscarTexto(kTextosFibra, NumeroOu(TipoOcorrenciaToCod(tipo), -1));
    return t ? t : "";
}

TREZoTipoOcorrencia TREZoBancoFibra::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaFibra, codigo, oc::toRemessaRegistrar);
}

std::string TREZoBancoFibra::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) {
    return CodigoDoTipo(kMovimentosFibra, tipo, "01");
}

}  // namespace quarv::boleto
