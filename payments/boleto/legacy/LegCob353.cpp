/*
 * Turns titles into CNAB 400 remittance lines and return lines back into titles, and supplies the
 * digit, free field and form texts of the boleto. For a remittance, the header is built from the
 * first title, Remessa400 receives it with a lambda that builds one detail record, and the trailer
 * is then rewritten with a total the lambda has summed. A return goes the other way: the header is
 * checked first, then a second lambda fills a title from fixed positions of a detail line.
 * Positions are 1-based and inclusive, and the widths on the writing side must add up to 400.
 */
#include "payments/boleto/legacy/LegCob353.h"

#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo353 = "353";

// Keyed by the numeric code, with the two-digit code repeated in the text itself. Codes 4 and 5
// have no row.
const TCodigoTextoLeg kOcorrencias353[] = {
    {1, "01-TÍTULO NÃO EXISTE"},
    {2, "02-ENTRADA TÍT. CONFIRMADA"},
    {3, "03-ENTRADA TÍT. REJEITADA"},
    {6, "06-LIQUIDAÇÃO"},
    {7, "07-LIQUIDAÇÃO POR CONTA"},
    {8, "08-LIQUIDAÇÃO POR SALDO"},
    {9, "09-BAIXA AUTOMÁTICA"},
    {10, "10-TÍT. BAIX. CONF. INSTRUÇÃO"},
    {11, "11-EM SER"},
    {12, "12-ABATIMENTO CONCEDIDO"},
    {13, "13-ABATIMENTO CANCELADO"},
    {14, "14-PRORROGAÇÃO DE VENCIMENTO"},
    {15, "15-CONFIRMAÇÃO DE PROTESTO"},
    {16, "16-TÍT. JÁ BAIXADO/LIQUIDADO"},
    {17, "17-LIQUIDADO EM CARTÓRIO"},
};

const char* Movimento353(TTipoOcorrencia t) {
    // Tested before the common table, so this unit's code wins over whatever MovimentoComum400
    // gives for the same occurrence.
    if (t == toRemessaAlterarNumeroControle) return "07";
    return MovimentoComum400(t);
}

// Only exact kinds match: edDuplicataServico gives "06", but edDuplicataServicoIndicacao has no
// case and gives "00".
const char* Especie353(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil: return "01";
    case edNotaPromissoria: return "02";
    case edApoliceSeguro: return "03";
    case edRecibo: return "05";
    case edDuplicataServico: return "06";
    default: return "00";   // no code: zeros, not the title before's
    }
}

}  // namespace

// Modulo 11 over the nosso número (7), weights 2 to 9 from the right.
std::string TLegBanco353::CalcularDigitoNossoNumero(TLegTitulo& t) { return Modulo11(FC(t.NossoNumero, 7), 9); }

std::string TLegBanco353::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // 4 + 8 + 7 + 1 + 5 fills the 25 positions of the free field. The digit covers the same
    // 7-digit nosso número that stands just before it.
    return FC(cb.CodigoAgencia, 4) + FC(cb.NumeroConta, 8) + FC(t.NossoNumero, 7) +
           FE(CalcularDigitoNossoNumero(t), 1) + "00000";
}

void TLegBanco353::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    agenciaCodigo = FC(cb.CodigoAgencia, 4) + "/" + FC(cb.NumeroConta, 8) + "-" + cb.DigitoConta;
    // The form gets no document kind from this unit; clearing drops whatever the caller passed in.
    especie.clear();
    carteira = FE(t.Carteira, 3);
    nossoNumero = FC(t.NossoNumero, 7) + "-" + t.CalcularDigitoNossoNumero();
}

bool TLegBanco353::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    // Any other layout returns false without an exception and without touching the lines, because
    // the && stops before the writer is called.
    return c.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(c, linhas);
}

// Each field of the detail stands where this unit's own return reader reads
// it (nosso número 63-70, carteira 108, movement 109-110) and the sequence
// closes the record at 395-400, as in every CNAB 400 record.
bool TLegBanco353::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    // The widths run 11 + 15 + 20 (account and beneficiary code) + 30 + 3 + 15 + 6 + 16 + 275 + 3
    // + 6 = 400. The file number therefore lands on 392-394, the range the return reader below
    // uses for it.
    const std::string h = "01REMESSA01" + FE("COBRANCA", 15) + FC(cp.CodigoAgencia, 3) + FC(cp.DigitoAgencia, 1) +
                          FC(cp.NumeroConta, 7) + FE(cp.DigitoConta, 1) + FE(p.Cedente.CodigoCedente, 8) +
                          FE(p.Cedente.Nome, 30) + FC(cp.Banco.GetCodigo(), 3) + FE("SANTANDER", 15) +
                          DataTexto(p.DataProcessamento, "ddmmyy") + std::string(16, '0') +
                          std::string(275, ' ') + FN(c.NumeroArquivo, 3) + "000001";
    // Lives outside the lambda and is captured by reference, since the trailer needs the sum once
    // the details have been built.
    rtl::Currency total;
    Remessa400(c, linhas, kCodigo353, GetNomeBanco(), h, [&total](TLegTitulo& t, int sequencia) {
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        const std::string movimento = CodigoOcorrenciaRemessa(t, Movimento353(t.TipoOcorrencia));
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
        d += FC(cb.CodigoAgencia, 3) + FC(cb.DigitoAgencia, 1) + FC(cb.NumeroConta, 7) + FE(cb.DigitoConta, 1);
        // Starts at position 30: eight blanks reach 37, the title's own number takes 38-62 and the
        // nosso número 63-70. The return reader depends on the last two ranges.
        d += std::string(8, ' ') + FE(t.SeuNumero, 25) + FC(t.NossoNumero, 8, true);
        d += std::string(6, '0') + " " + "0" + "0000" + "00" + std::string(13, '0') + std::string(4, ' ');
        d += std::string(6, '0') + FE(t.Carteira, 1) + movimento + FE(t.NumeroDocumento, 10);
        d += DataTexto(t.DataVencimento, "ddmmyy") + Cents(t.ValorDocumento, 13) + FC(cb.Banco.GetCodigo(), 3);
        // The std::string wrapper is needed because two character pointers cannot be added. An
        // acceptance other than adSim is written as "N".
        d += "00000" + std::string(Especie353(t.EspecieDocumento)) + (t.AceiteDocumento == adSim ? "A" : "N");
        d += DataTexto(t.DataDocumento, "ddmmyy") + "00" + "00" + Cents(t.ValorMoraJuros, 13);
        d += DataTexto(t.DataDesconto, "ddmmyy") + Cents(t.ValorDesconto, 13) + Cents(t.ValorIOF, 13);
        d += Cents(t.ValorAbatimento, 13) + TipoInscricao(s.TipoInscricao, "01", "02", "03");
        d += FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40) + FE(Endereco(s.Endereco, 40), 40) + FE(s.Endereco.Bairro, 12);
        d += FC(s.Endereco.GetCEP(), 8, true) + FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ');
        // Forty blanks, one zero and two blanks cover 352-394, which leaves exactly the last six
        // positions for the sequence.
        d += std::string(30, ' ') + std::string(10, ' ') + "0" + "  " + FN(sequencia, 6);
        total += t.ValorDocumento;
        return d;
    });
    // Replaces the last line left by Remessa400, so it has to run after that call. The count plus
    // 2 takes in the header and this trailer: three titles give sequence 000005. The widths are 1
    // + 8 + 15 + 370 + 6 = 400.
    linhas.back() = "9" + FN(c.Titulos.Count(), 8) + Cents(total, 15) + std::string(370, '0') +
                    FN(c.Titulos.Count() + 2, 6);
    return true;
}

bool TLegBanco353::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The CNAB 400 reader is the only one handed over; the message built here names both widths,
    // 240 and 400.
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo353, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco353::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    TCabecalho400 forma;
    forma.tamanhoPrimeiro = true;
    forma.naoRetorno = " não é um arquivo de retorno de cobrança com layout CNAB400";
    forma.numeroDe = 392;
    forma.numeroAte = 394;
    const std::string nome = LerCabecalhoRetorno400(c, linhas, kCodigo353, GetNomeBanco(), forma);
    LerDetalhesRetorno400(c, linhas, kCodigo353, nome, [](const std::string& l, TLegTitulo& t) {
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 70);
        t.Carteira = Sub(l, 108, 108);
        // Has to come before the lines that use OcorrenciaOriginal and DataOcorrencia, because
        // this lambda does not set either of them itself.
        LerCamposComunsRetorno400(l, t);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.TipoOcorrencia = TipoOcorrenciaRetorno400(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        // No separate credit date is read here; the occurrence date stands in for it.
        t.DataCredito = t.DataOcorrencia;
        // The return carries the document number at 117-126, whereas the remittance writes it at
        // 111-120, so the two ranges must not be merged into one constant.
        t.NumeroDocumento = Sub(l, 117, 126);
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 169, 172);
        t.Cedente.ContaBancaria.DigitoConta = Sub(l, 173, 173);
        t.ValorIOF = ValorCampo(l, 215, 227);
        t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
    });
    return true;
}

std::string TLegBanco353::VerificaOcorrenciaOriginal(const std::string& codigo) {
    return TextoDoCampo(kOcorrencias353, codigo);
}

}  // namespace quarv::legado
