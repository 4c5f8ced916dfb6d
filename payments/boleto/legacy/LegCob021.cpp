/*
 * Computes the check digits of bank 021, lays out its free field, boleto texts and 400-character
 * remittance, and reads the 400-character return. NossoNumero8 gives the digit, the free field,
 * the boleto and the remittance the same eight-character number, so they agree with one another.
 * GerarRemessa builds the header here and gives Remessa400 a callback that returns one detail line
 * per title; the return works the same way, with a callback that fills one title from one line.
 */
#include "payments/boleto/legacy/LegCob021.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/legacy/LegFuncoes.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo021 = "021";

std::string NossoNumero8(const TLegTitulo& t) { return FormatarCampo(t.NossoNumero, 8, false, '0'); }

}  // namespace

int CalcularPrimeiroDigito(const std::string& digitos) { return std::stoi(Modulo10(digitos)); }

int CalcularSegundoDigito(const std::string& digitos, int& primeiro) {
    for (;;) {
        // The first digit stands last and so has weight 2. Raising it by one turns a remainder of
        // 1 into 3 and the second digit is 8; the wrap from 9 to 0 gives 5 and the digit 6. The
        // caller must use `primeiro` as it stands after the call, since it may have changed.
        const int r = std::stoi(Modulo11(digitos + std::to_string(primeiro), 7, true));
        if (r == 0) return 0;
        // Remainders 2 to 10 give digits 9 to 1; a remainder of 1 would give 10, which does not
        // fit in one position.
        if (r > 1) return 11 - r;
        primeiro = (primeiro + 1) % 10;
    }
}

// The shared DigitosD1D2 also closes Banespa's free field, so a change in it alters the bar codes
// of both banks.
std::string CalcularDuploDigito(const std::string& digitos) { return DigitosD1D2(digitos); }

std::string TLegBanco021::CalcularDigitoNossoNumero(TLegTitulo& t) {
    const std::string n = NossoNumero8(t);
    // The inner digit covers the eight characters; the outer one covers those eight plus the inner
    // digit, hence the limit raised from 9 to 10. Only the outer digit is returned.
    return Modulo11(n + Modulo11(n, 9), 10);
}

std::string TLegBanco021::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    // 8 + 11 + 1 + 3 = 23 characters, and the two check digits bring the field to 25.
    const std::string chave =
        NossoNumero8(t) + FC(t.Cedente.ContaBancaria.NumeroConta, 11) + "2" + kCodigo021;
    return chave + CalcularDuploDigito(chave);
}

void TLegBanco021::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + "/" + FC(t.Cedente.CodigoCedente, 11) + "-" +
                    t.Cedente.DigitoCodigoCedente;
    especie.clear();
    carteira = FC(t.Carteira, 1);
    nossoNumero = NossoNumero8(t) + "-" + t.CalcularDigitoNossoNumero();
}

// Every title goes as a registration of a "05" species without acceptance.
bool TLegBanco021::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    // The header takes its beneficiary and account from the first title, so the list must hold at
    // least one before this call.
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    const std::string h = "01REMESSA01" + FE("COBRANCA", 15) + FC(cp.NumeroConta, 10) + FE(cp.DigitoConta, 1) +
                          std::string(9, ' ') + FE(p.Cedente.Nome, 30) + kCodigo021 + FE(GetNomeBanco(), 8) +
                          std::string(7, ' ') + DataTexto(c.DataArquivo, "ddmmyy") + std::string(294, ' ') +
                          "000001";
    return Remessa400(c, linhas, kCodigo021, GetNomeBanco(), h, [](TLegTitulo& t, int sequencia) {
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        std::string instrucoes;
        // The instructions share one 40-character field, parted by single blanks: "A" and "B" give
        // "A B".
        for (int i = 0; i < t.Instrucoes.Count(); ++i) instrucoes += (i ? " " : "") + t.Instrucoes[i];
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
        d += FC(cb.NumeroConta, 10) + FE(cb.DigitoConta, 1) + std::string(9, ' ') + FE(t.SeuNumero, 25);
        d += NossoNumero8(t) + FC(t.CalcularDigitoNossoNumero(), 2) + std::string(16, ' ') + "0000";
        d += std::string(15, ' ') + FC(t.Carteira, 1) + "01" + FE(t.SeuNumero, 10);
        // The amount takes ten digits of cents after three fixed zeros: 1234.56 fills positions
        // 127-139 as 0000000123456.
        d += DataTexto(t.DataVencimento, "ddmmyy") + "000" + CentsNoCampo(t, t.ValorDocumento, 10, "valor");
        d += std::string(kCodigo021) + "00000" "05" "N" + DataTexto(t.DataDocumento, "ddmmyy") + "00009";
        d += std::string(12, '0') + std::string(6, ' ') + std::string(39, '0');
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40);
        d += FE(Endereco(s.Endereco, 40), 40) + FE(s.Endereco.Bairro, 12) + FC(s.Endereco.GetCEP(), 8, true);
        d += FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ') + FE(instrucoes, 40);
        // The pieces above fill 394 positions and the sequence number closes the record at 400;
        // changing one width shifts every field after it.
        d += "000" + FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco021::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo021, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

// Each detail makes a title of its own (nothing is carried from the one
// before); the reader sets no occurrence.
bool TLegBanco021::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    TCabecalho400 forma;
    forma.numeroDe = 101;
    forma.numeroAte = 107;
    const std::string cedente = LerCabecalhoRetorno400(c, linhas, kCodigo021, GetNomeBanco(), forma);
    LerDetalhesRetorno400(c, linhas, kCodigo021, cedente, [](const std::string& l, TLegTitulo& t) {
        // The remittance writes the ten-digit account and its check digit in these same eleven
        // positions, 18-28.
        t.Cedente.CodigoCedente = Sub(l, 18, 28);
        t.Cedente.ContaBancaria.NumeroConta = t.Cedente.CodigoCedente;
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 70);
        t.DataOcorrencia = Data(Sub(l, 111, 116), false);
        t.ValorDocumento = ValorDoTitulo(l, 153, 165, t);
        t.ValorDespesaCobranca = ValorCampo(l, 176, 188);
        t.ValorOutrasDespesas = ValorCampo(l, 189, 201);
        t.ValorIOF = ValorCampo(l, 215, 227);
        t.ValorAbatimento = ValorCampo(l, 228, 240);
        t.ValorDesconto = ValorCampo(l, 241, 253);
        t.ValorMoraJuros = ValorCampo(l, 267, 279);
        t.ValorPago = ValorCampo(l, 254, 266);
        t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
    });
    return true;
}

}  // namespace quarv::legado
