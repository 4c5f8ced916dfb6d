/*
 * Turns titles into SICOOB collection data and reads the bank's returns back into titles. The
 * first character of Carteira steers most of it: it fixes the length of the nosso número, whether
 * a check digit exists and which form the free field takes, and the digit, the free field and the
 * boleto texts go through that one test. The remittance and the return reader supply the bank's
 * own columns as lambdas to the shared CNAB 400 helpers, which call them for the titles or lines.
 * No state is kept between calls; everything comes from the title or the TLegCobranca passed in.
 */
#include "payments/boleto/legacy/LegCob756.h"

#include <cmath>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/legacy/LegCob001.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo756 = "756";

// The remittance's species code: Banco do Brasil's, and "23" for an invoice.
const char* Especie756(TEspecieDocumento e) { return e == edNotaFiscal ? "23" : EspecieRemessa400BB(e); }

// The species printed on the boleto: the pack's, and "NF" for an invoice.
const char* SiglaEspecie756(TEspecieDocumento e) { return e == edNotaFiscal ? "NF" : SiglaEspecie(e); }

// Codes 5, 6 and 15 map to types that OcorrenciaLiquidacao counts as settlements, so moving a code
// in or out of that group also changes which titles TLegCobranca::LerRetorno checks for a paid
// value. A code without a case becomes toRetornoOutrasOcorrencias instead of stopping the reading.
TTipoOcorrencia TipoOcorrencia756(int codigo) {
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 5: return toRetornoLiquidadoSemRegistro;
    case 6: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 10: return toRetornoBaixaSolicitada;
    case 11: return toRetornoTituloEmSer;
    case 14: return toRetornoVencimentoAlterado;
    case 15: return toRetornoLiquidadoEmCartorio;
    case 23: return toRetornoProtestado;
    case 27:
    case 48: return toRetornoDadosAlterados;
    default: return toRetornoOutrasOcorrencias;
    }
}

// The carteira's second and third characters: the modality.
std::string Modalidade(const TLegTitulo& t) { return t.Carteira.size() > 1 ? t.Carteira.substr(1, 2) : std::string(); }

}  // namespace

// An empty Carteira reads as '\0' and ends in the same exception as an unknown one, so callers
// that get a size back know the carteira has a first character.
int TLegBanco756::TamanhoNossoNumero(const TLegTitulo& t) {
    const char c = t.Carteira.empty() ? '\0' : t.Carteira[0];
    if (c == '1') return t.Cedente.CalculaDigitoNossoNumero ? 7 : 8;
    if (c == '9') return 9;
    throw ELegCobranca("Carteira " + t.Carteira + " inválida para o SICOOB: informe uma carteira iniciada por 1 ou 9");
}

// With the digits 0001 000000012 3 0000044, the products from the right are 12, 28, 3, 6, 7 and 7,
// zeros aside; they add up to 63, 63 mod 11 is 8, and the digit is 11 - 8 = 3.
std::string TLegBanco756::CalcularDigitoNossoNumero(TLegTitulo& t) {
    const int tamanho = TamanhoNossoNumero(t);
    if (static_cast<int>(t.NossoNumero.size()) > tamanho)
        throw ELegCobranca("Nosso número deve ter no máximo " + std::to_string(tamanho) + " dígitos");
    // Sizes 8 and 9 have no separate digit; callers take the empty string to mean that and append
    // nothing.
    if (tamanho > 7) return {};
    const std::string d = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + FC(t.Cedente.CodigoCedente, 9) +
                          FC(t.Cedente.DigitoCodigoCedente, 1) + FC(t.NossoNumero, 7);
    static const int pesos[] = {3, 7, 9, 1};
    int64_t soma = 0;
    // Walks from the last digit to the first, so the weights 3, 7, 9, 1 are tied to the right end
    // of the 21 digits. Changing a field's width shifts the weights of everything to its left.
    for (size_t i = 0; i < d.size(); ++i)
        soma += Numero(d.substr(d.size() - 1 - i, 1)) * pesos[i % 4];
    const int r = static_cast<int>(soma % 11);
    // Remainders 0 and 1 would give 11 and 10, which don't fit in one digit, so both become "0".
    return r > 1 ? std::to_string(11 - r) : "0";
}

std::string TLegBanco756::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const std::string digito = CalcularDigitoNossoNumero(t);   // its size check holds here too
    const TLegCedente& c = t.Cedente;
    const std::string& agencia = c.ContaBancaria.CodigoAgencia;
    // Both forms come to 25 characters. Here it is 1 + 4 + 8 + 1 + 9 + 2, and the digit is left
    // out because a size of 9 has none.
    if (t.Carteira[0] == '9')
        return "9" + FC(agencia, 4) + FC(c.CodigoCedente, 8) + FC(c.DigitoCodigoCedente, 1) + FC(t.NossoNumero, 9) +
               FC(Modalidade(t), 2);
    // This form is 1 + 4 + 2 + 6 + 1 + 8 + 3 = 25: the 8 is either seven digits plus the check
    // digit or eight digits and an empty one, so the total holds in both cases.
    return t.Carteira.substr(0, 1) + FC(agencia, 4) + FC(Modalidade(t), 2) + FC(c.CodigoCedente, 6) +
           FC(c.DigitoCodigoCedente, 1) + FC(t.NossoNumero, TamanhoNossoNumero(t)) + digito + "001";
}

void TLegBanco756::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + "/" + FC(t.Cedente.CodigoCedente, 12) + "-" +
                    t.Cedente.DigitoCodigoCedente;
    // Goes through the title, which looks the unit up again by its bank code, and raises for a
    // carteira that TamanhoNossoNumero refuses.
    const std::string digito = t.CalcularDigitoNossoNumero();
    nossoNumero = FC(t.NossoNumero, 11) + (digito.empty() ? std::string() : "." + digito);
    carteira = t.Carteira.substr(0, 1) + "/" + Modalidade(t);
    especie = SiglaEspecie756(t.EspecieDocumento);
}

bool TLegBanco756::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    return GerarRemessaCNAB400(c, linhas);
}

bool TLegBanco756::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    // The header takes its agency, cedente and date from the first title, so the list must not be
    // empty; TLegCobranca::GerarRemessa checks that before coming here.
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    // The header is 400 characters but one byte longer in UTF-8 because of the Ç;
    // TLegCobranca::GerarRemessa converts it to a single byte when it writes the file.
    const std::string h = "01REMESSA01COBRANÇA" + std::string(7, ' ') + FC(cp.CodigoAgencia, 4, false, ' ') +
                          FC(cp.DigitoAgencia, 1, false, ' ') + FC(p.Cedente.CodigoCedente, 8) +
                          FC(p.Cedente.DigitoCodigoCedente, 1) + std::string(6, ' ') + FE(p.Cedente.Nome, 30) +
                          FC(cp.Banco.GetCodigo(), 3) + FE("BANCOOBCED", 15) + DataTexto(p.DataProcessamento, "ddmmyy") +
                          FN(c.NumeroArquivo, 7) + std::string(287, ' ') + "000001";
    // Builds one detail line per title. The pieces are fixed-width and appended in column order up
    // to 400, so a width changed in one place must be made up in another, or every later column
    // moves.
    return Remessa400(c, linhas, kCodigo756, GetNomeBanco(), h, [](TLegTitulo& t, int sequencia) {
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        const std::string movimento = CodigoOcorrenciaRemessa(t, MovimentoRemessa400BB(t.TipoOcorrencia));
        const int protesto = DiasApos(t, t.DataProtesto, 2, "protesto");
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
        d += FC(cb.CodigoAgencia, 4) + FC(cb.DigitoAgencia, 1) + FC(cb.NumeroConta, 8) + FC(cb.DigitoConta, 1);
        d += "000000" + std::string(25, ' ') + FC(t.NossoNumero + t.CalcularDigitoNossoNumero(), 12);
        d += "01" "00" + std::string(7, ' ') + "000" "0" "000000" + std::string(10, ' ') + "2";
        d += FC(Modalidade(t), 2) + movimento + FE(t.NumeroDocumento, 10) + DataTexto(t.DataVencimento, "ddmmyy");
        d += CentsNoCampo(t, t.ValorDocumento, 13, "Valor do documento") + FC(cb.Banco.GetCodigo(), 3);
        d += FC(cb.CodigoAgencia, 4) + FC(cb.DigitoAgencia, 1) + Especie756(t.EspecieDocumento);
        d += std::string(t.AceiteDocumento == adSim ? "1" : "0") + DataTexto(t.DataDocumento, "ddmmyy") + "00" "00";
        d += TaxaNoCampo(t, t.TaxaMoraJuros, 6, "Taxa de juros") + TaxaNoCampo(t, t.TaxaMulta, 6, "Taxa de multa");
        d += "2" + DataTexto(t.DataDesconto, "ddmmyy") + CentsNoCampo(t, t.ValorDesconto, 13, "Valor do desconto");
        d += "9" + CentsNoCampo(t, t.ValorIOF, 12, "Valor do IOF") +
             CentsNoCampo(t, t.ValorAbatimento, 13, "Valor do abatimento");
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40);
        d += FE(Endereco(s.Endereco, 37), 37) + FE(s.Endereco.Bairro, 15) + FC(s.Endereco.GetCEP(), 8, true, '0');
        d += FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ') + std::string(40, ' ');
        // The protest days take columns 392-393 and the sequence number closes the line at
        // 395-400.
        d += FN(protesto, 2) + " " + FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco756::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo756, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco756::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    TCabecalho400 forma;
    forma.tamanhoPrimeiro = true;
    // The literal is split after \xC7 because a hex escape takes in every hex digit that follows,
    // and the "A" is one.
    forma.identificacao = "02RETORNO01COBRAN\xC7" "A";   // the Ç of the Windows-1252 file
    forma.naoRetorno = " não é um arquivo de retorno de cobrança com layout CNAB400";
    forma.numeroDe = 101;
    forma.numeroAte = 107;
    forma.dataExigida = false;
    const std::string nome = LerCabecalhoRetorno400(c, linhas, kCodigo756, GetNomeBanco(), forma);
    // Columns count from 1 and include both ends. Agency, account, modality and occurrence code
    // sit at the same columns as in the detail line of GerarRemessaCNAB400.
    LerDetalhesRetorno400(c, linhas, kCodigo756, nome, [](const std::string& l, TLegTitulo& t) {
        TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        cb.CodigoAgencia = Sub(l, 18, 21);
        cb.DigitoAgencia = Sub(l, 22, 22);
        cb.NumeroConta = Sub(l, 23, 30);
        cb.DigitoConta = Sub(l, 31, 31);
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 73);
        t.MotivoRejeicaoComando = Sub(l, 81, 82);
        t.DescricaoMotivoRejeicaoComando = TextoDoCampo(RejeicoesRetorno400BB(), t.MotivoRejeicaoComando);
        // The line carries just the modality, so the "1" puts it back where Modalidade looks: "01"
        // gives "101", and Modalidade returns "01" again.
        t.Carteira = "1" + Sub(l, 107, 108);
        t.OcorrenciaOriginal = Sub(l, 109, 110);
        t.TipoOcorrencia = TipoOcorrencia756(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        t.DescricaoOcorrenciaOriginal = TextoDoCampo(OcorrenciasRetorno400BB(), t.OcorrenciaOriginal);
        LerValoresRetorno400BB(l, t);
    });
    return true;
}

}  // namespace quarv::legado
