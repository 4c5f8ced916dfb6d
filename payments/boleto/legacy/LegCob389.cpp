/*
 * Writes and reads CNAB 400 files and prepares the boleto's digit, free field and form texts. The
 * remittance takes its header from the first title and hands Remessa400 a lambda that builds each
 * detail, and the result of that call is returned as it stands, with no total kept and no trailer
 * rewritten here. The return reader sets its header rules first and then copies fixed positions of
 * a detail line into a title. Agency, nosso número and digit are tied together, as the digit is
 * calculated over the other two.
 */
#include "payments/boleto/legacy/LegCob389.h"

#include "payments/boleto/BoletoComum.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo389 = "389";

}  // namespace

// Modulo 11 of the agency in 4 and the number in 10.
std::string TLegBanco389::CalcularDigitoNossoNumero(TLegTitulo& t) {
    // Because the agency is part of the base, the same number can have another digit at another
    // agency; the agency must be set on the title first.
    return Modulo11(FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + FC(t.NossoNumero, 10), 9);
}

std::string TLegBanco389::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    // 4 + 10 + 1 + 9 + 1 = 25 positions, the last a constant "2".
    return FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + FC(t.NossoNumero, 10) + FE(t.CalcularDigitoNossoNumero(), 1) +
           FC(t.Cedente.CodigoCedente, 9) + "2";
}

void TLegBanco389::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + " / " + FC(t.Cedente.CodigoCedente, 9);
    especie.clear();
    carteira = FE(t.Carteira, 3);
    // The digit follows the ten positions directly, with no separator.
    nossoNumero = FC(t.NossoNumero, 10) + t.CalcularDigitoNossoNumero();
}

// Every title is registered: movement "01", species "03", no acceptance,
// interest or discount, whatever the title says.
bool TLegBanco389::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    linhas.clear();
    // An empty collection ends here with false and no lines, before the first title is asked for.
    if (c.Titulos.Count() == 0) return false;
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    // 26 + 4 + 15 + 1 + 30 + 3 + 15 + 6 + 281 + 5 + 3 + 5 + 6 = 400. That puts the file number at
    // 390-394, where the return reader expects it.
    const std::string h = "01REMESSA01" + FE("COBRANCA", 15) + FC(cp.CodigoAgencia, 4) +
                          FC(p.Cedente.NumeroCPFCGC, 15) + " " + FE(p.Cedente.Nome, 30) + FC(cp.Banco.GetCodigo(), 3) +
                          FE("BANCANTIL", 15) + DataTexto(c.DataArquivo, "ddmmyy") + std::string(281, ' ') + "01600" +
                          std::string(3, ' ') + FE(std::to_string(c.NumeroArquivo), 5) + "000001";
    return Remessa400(c, linhas, kCodigo389, GetNomeBanco(), h, [](TLegTitulo& t, int sequencia) {
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        const TLegEndereco& e = s.Endereco;
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
        // Code and digit are joined before padding, so the digit ends the field at 37: code
        // 12345678 with digit 9 fills 29-37 as 123456789.
        d += FC(cb.CodigoAgencia, 4) + FC(cb.NumeroConta, 7) + FC(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente, 9);
        // The nosso número falls on 67-76 and its digit on 77; the return reader relies on the
        // first range.
        d += FE(t.SeuNumero, 25) + FC(cb.NumeroConta, 4) + FC(t.NossoNumero, 10) + FC(t.CalcularDigitoNossoNumero(), 1);
        d += std::string(5, ' ') + FC(t.Cedente.NumeroCPFCGC, 15) + std::string(10, '0') + "1" "01";
        d += FE(t.SeuNumero, 10) + DataTexto(t.DataVencimento, "ddmmyy");
        d += CentsNoCampo(t, t.ValorDocumento, 13, "Valor do documento") + FC(cb.Banco.GetCodigo(), 3) + "00000";
        // One run of 58 zeros fills 161-218, covering interest, discount date, discount, IOF and
        // rebate. The sum is spelled out so that each width can be checked.
        d += "03" "N" + DataTexto(t.DataDocumento, "ddmmyy") + "0000" + std::string(13 + 6 + 13 + 13 + 13, '0');
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40);
        d += FE(Endereco(e, 40), 40) + FE(e.Bairro, 12) + FC(e.GetCEP(), 8, true) + FE(e.Cidade, 15);
        // The 42 blanks reach 393 and the "1" takes 394, so the sequence starts at 395.
        d += FC(e.GetEstado(), 2, false, ' ') + std::string(30 + 12, ' ') + "1" + FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco389::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo389, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

// No occurrence, document, carteira or rejection is read: the titles keep a
// new title's.
bool TLegBanco389::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    TCabecalho400 forma;
    forma.naoRetorno = " não é um arquivo de retorno de cobrança";
    // The file number is five positions wide here, matching the width used in the remittance
    // header.
    forma.numeroDe = 390;
    forma.numeroAte = 394;
    forma.dataExigida = false;
    forma.confereTamanho = false;
    const std::string nome = LerCabecalhoRetorno400(c, linhas, kCodigo389, GetNomeBanco(), forma);
    LerDetalhesRetorno400(c, linhas, kCodigo389, nome, [](const std::string& l, TLegTitulo& t) {
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 18, 21);
        t.Cedente.ContaBancaria.NumeroConta = Sub(l, 24, 30);
        t.Cedente.CodigoCedente = Sub(l, 29, 37);
        t.SeuNumero = Sub(l, 38, 62);
        // Stops before the digit at 77, so the title keeps the ten-digit number that
        // CalcularDigitoNossoNumero works on.
        t.NossoNumero = Sub(l, 67, 76);
        t.DataOcorrencia = Data(Sub(l, 111, 116), false);
        t.ValorDocumento = ValorDoTitulo(l, 153, 165, t);
        t.ValorDespesaCobranca = ValorCampo(l, 176, 188);
        t.ValorIOF = ValorCampo(l, 215, 227);
        t.ValorAbatimento = ValorCampo(l, 228, 240);
        t.ValorDesconto = ValorCampo(l, 241, 253);
        t.ValorMoraJuros = ValorCampo(l, 267, 279);
        t.ValorPago = ValorCampo(l, 254, 266);
        t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
        // The credit date has its own field here and is independent of the occurrence date at
        // 111-116.
        t.DataCredito = Data(Sub(l, 296, 301), false);
    });
    return true;
}

}  // namespace quarv::legado
