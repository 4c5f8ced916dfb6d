/*
 * Turns titles of bank 237 into bar code fields, boleto texts and 400-character remittance
 * records, and reads the bank's 400-character return records back into titles. GerarRemessa goes
 * straight to GerarRemessaCNAB400, which builds the header itself and hands Remessa400 a callback
 * that makes one detail record from one title. LerRetorno picks a reader by record size, and the
 * header must be read before the details because its result is passed on to them. The local tables
 * and switches translate between the enumerations and the bank's codes. The unit keeps no state of
 * its own, and data it can't express stops the run with ELegCobranca.
 */
#include "payments/boleto/legacy/LegCob237.h"

#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo237 = "237";

// The occurrence texts (those of 23 and 24 begin with 22 and 23).
const TCodigoTextoLeg kOcorrencias237[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação  normal"},
    {9, "09-Baixado Automaticamente via Arquivo"},
    {10, "10-Baixado conforme instruções da Agência"},
    {11, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Liquidação em Cartório"},
    {17, "17-Liquidação após baixa ou Título não registrado"},
    {18, "18-Acerto de Depositária"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, "21-Acerto do Controle do Participante"},
    {23, "22-Entrada do Título em Cartório"},
    {24, "23-Entrada rejeitada por CEP Irregular"},
    {27, "27-Baixa Rejeitada"},
    {28, "28-Débito de tarifas/custas"},
    {30, "30-Alteração de Outros Dados Rejeitados"},
    {32, "32-Instrução Rejeitada"},
    {33, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, "35-Desagendamento do débito automático"},
    {68, "68-Acerto dos dados do rateio de Crédito"},
    {69, "69-Cancelamento dos dados do rateio"},
};

// The rejection reasons.
const TCodigoTextoLeg kMotivos237[] = {
    {0, "Ocorrencia aceita"},
    {1, "Código do banco inválido"},
    {2, "Código do registro detalhe inválido"},
    {3, "Código da ocorrência inválida"},
    {4, "Código do movimento não permitido para a carteira"},
    {5, "Código de ocorrência não numérico"},
    {7, "Agência/conta/dígito inválido"},
    {8, "Nosso número inválido"},
    {9, "Nosso número duplicado"},
    {10, "Carteira inválida"},
    {13, "Identificação da emissão do bloqueto inválida"},
    {15, "Características da cobrança incompatíveis"},
    {16, "Data de vencimento inválida"},
    {17, "Data de vencimento anterior a data de emissão"},
    {18, "Vencimento fora do prazo de operação"},
    {20, "Valor do título inválido"},
    {21, "Espécie do Título inválido"},
    {22, "Espécie do título inválida"},
    {24, "Data da emissão inválida"},
    {28, "Código do desconto inválido"},
    {38, "Prazo para protesto inválido"},
    {39, "Pedido para protesto não permitido para título"},
    {43, "Prazo para baixa e devolução inválido"},
    {44, "Agência cedente não prevista"},
    {45, "Nome do Sacado inválido"},
    {46, "Tipo/num. de inscrição do Sacado inválidos"},
    {47, "Endereço do Sacado não informado"},
    {48, "CEP irregular"},
    {50, "CEP referente a Banco correspondente"},
    {53, "Nº de inscrição do Sacador/avalista inválidos  (CPF/CGC)"},
    {54, "Sacador/avalista não informado"},
    {63, "Entrada para título já cadastrado"},
    {65, "Limite excedido"},
    {66, "Número autorização inexistente"},
    {67, "Débito automático agendado"},
    {68, "Débito não agendado - erro nos dados de remessa"},
    {69, "Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {70, "Débito não agendado - Cedente não autorizado pelo Sacado"},
    {71, "Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {72, "Débito não agendado - Código de moeda diferente de R$"},
    {73, "Débito não agendado -  Data de vencimento inválida"},
    {74, "Débito não agendado - Conforme seu pedido, título não registrado"},
    {75, "Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {86, "Seu número do documento inválido"},
    {89, "Email scacado não enviado - título com débito automático"},
    {90, "Email sacado não enviado - título cde cobrança sem registro"},
};

// Commands with a code of their own at this bank are caught here, and the default leaves the rest
// to the shared CNAB 400 list. A new exception needs its own case.
const char* Movimento237(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaAlterarNumeroControle: return "07";
    case toRemessaCancelarInstrucaoProtesto: return "19";
    // Cancelling a discount, waiving interest and changing the payer's name or address share "31",
    // so the code alone doesn't tell them apart.
    case toRemessaCancelarDesconto:
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado: return "31";
    default: return MovimentoComum400(t);
    }
}

// Related document kinds are grouped under one bank code: a commercial and a rural duplicata both
// become "01". A kind without a case, edFatura for one, goes out as "99" instead of stopping the
// remittance.
const char* Especie237(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
    case edDuplicataRural: return "01";
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return "02";
    case edNotaSeguro: return "03";
    case edRecibo: return "05";
    case edLetraCambio: return "10";
    case edNotaDebito: return "11";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return "12";
    default: return "99";
    }
}

// Codes 35, 68 and 69 have a text in kOcorrencias237 but no case, so they come back as
// toRetornoOutrasOcorrencias. Code 99 is the reverse, a refusal without a text. The two refusal
// results also decide whether LerRetornoCNAB400 reads a rejection reason.
TTipoOcorrencia TipoOcorrencia237(int codigo) {
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3:
    case 24:
    case 99: return toRetornoRegistroRecusado;
    case 6: return toRetornoLiquidado;
    case 9:
    case 10: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 15: return toRetornoLiquidadoEmCartorio;
    case 17: return toRetornoLiquidadoSemRegistro;
    case 18: return toRetornoAcertoDepositaria;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 21: return toRetornoDadosAlterados;
    case 23: return toRetornoEncaminhadoACartorio;
    case 27:
    case 30:
    case 32: return toRetornoComandoRecusado;
    case 28: return toRetornoDebitoTarifas;
    case 33: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 34: return toRetornoRetiradoDeCartorio;
    default: return toRetornoOutrasOcorrencias;
    }
}

// Street, number, complement, district, city and state joined by single blanks.
// (the street giving way to number and complement in the 40 of the field)
std::string EnderecoComCidade(const TLegEndereco& e) {
    // The 40 bounds only the street part, so the joined text can be longer than the field.
    // District, city and state stand last and are the first to go when it is cut to 40.
    return Endereco(e, 40) + " " + e.Bairro + " " + e.Cidade + " " + e.GetEstado();
}

}  // namespace

std::string TLegBanco237::CalcularDigitoNossoNumero(TLegTitulo& t) {
    // The result is used as the bare remainder, taken over 13 digits: carteira (2) and nosso
    // número (11).
    const int r = static_cast<int>(Numero(Modulo11(FC(t.Carteira, 2) + FC(t.NossoNumero, 11), 7, true)));
    // Remainder 3 gives 11 - 3 = "8". Remainders 0 and 1 would give 11 and 10, which don't fit one
    // character, so they become "0" and "P". The fixed positions of the remittance rely on this
    // single character.
    return r == 0 ? "0" : r == 1 ? "P" : std::to_string(11 - r);
}

std::string TLegBanco237::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // The widths add up to the 25 characters of a free field: 4 + 2 + 11 + 7 + 1. The nosso número
    // goes in without its check digit.
    return FC(cb.CodigoAgencia, 4) + FC(t.Carteira, 2) + FC(t.NossoNumero, 11) + FC(cb.NumeroConta, 7) + "0";
}

void TLegBanco237::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    // The printed text takes the beneficiary code, while the free field takes the account number;
    // a title needs both filled in.
    agenciaCodigo = FC(cb.CodigoAgencia, 4) + "-" + cb.DigitoAgencia + "/" + FC(t.Cedente.CodigoCedente, 7) + "-" +
                    t.Cedente.DigitoCodigoCedente;
    nossoNumero = FC(t.Carteira, 2) + "/" + FC(t.NossoNumero, 11) + "-" + t.CalcularDigitoNossoNumero();
    carteira = FC(t.Carteira, 2);
    // The string belongs to the caller and may still hold an earlier value, so it is emptied
    // explicitly.
    especie.clear();
}

std::string TLegBanco237::PercentualMulta(const TLegTitulo& t) {
    // Tested before the document value, so a title without a fine may have a value of zero.
    if (t.ValorMulta.IsZero()) return "0000";
    // A fine on a document without value has no percentage: refused rather
    // than divided by zero.
    if (t.ValorDocumento.IsZero())
        throw ELegCobranca("[" + t.NossoNumero + "] Valor do documento zerado: não há percentual de multa");
    // The quotient's ten-thousandths are the percentage in hundredths.
    const int64_t p = (t.ValorMulta / t.ValorDocumento).Raw();
    // A fine of 2.00 on 100.00 is 0.0200, raw 200, written "0200" for 2.00%. A fine equal to the
    // document value is raw 10000, five digits, and is refused because it would shift the rest of
    // the record.
    if (!CabeNoCampo(p, 4)) throw ELegCobranca("[" + t.NossoNumero + "] Percentual de multa excede o máximo permitido");
    return FN(p, 4);
}

std::string TLegBanco237::Instrucao(const TLegTitulo& t) {
    // The order of the tests is the precedence. A title with both a protest and a write-off date
    // sends only the protest, for example "0605" for five days.
    if (const int dias = DiasApos(t, t.DataProtesto, 2, "protesto")) return "06" + FN(dias, 2);
    if (const int dias = DiasApos(t, t.DataNegativacao, 2, "negativação")) return "07" + FN(dias, 2);
    if (const int dias = DiasApos(t, t.DataBaixa, 2, "baixa")) return "18" + FN(dias, 2);
    // Keeps the field four characters wide when none of the three dates gives a count of days.
    return "0000";
}

bool TLegBanco237::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    // The layout isn't looked at here: a remittance of this unit is a CNAB 400 one.
    return GerarRemessaCNAB400(c, linhas);
}

bool TLegBanco237::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    // The header describes the beneficiary of the first title, so the collection must hold at
    // least one. Titles of another beneficiary would still travel under this header.
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    // The pieces must total 400: 110 characters up to "MX", 7 for the file number, 277 blanks and
    // the record number "000001".
    const std::string h = "0" "1" "REMESSA" "01" + FE("COBRANCA", 15) + FC(p.Cedente.Convenio, 20) +
                          FE(p.Cedente.Nome, 30) + FC(cp.Banco.GetCodigo(), 3) + FE(cp.Banco.Nome(), 15) +
                          DataTexto(c.DataArquivo, "ddmmyy") + std::string(8, ' ') + "MX" + FN(c.NumeroArquivo, 7) +
                          std::string(277, ' ') + "000001";
    return Remessa400(c, linhas, kCodigo237, GetNomeBanco(), h, [](TLegTitulo& t, int sequencia) {
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        const std::string movimento = CodigoOcorrenciaRemessa(t, Movimento237(t.TipoOcorrencia));
        // A discount counts only with both a date and a positive amount. With either missing, 0 is
        // passed as the date further down, while the amount field is written as it stands.
        const bool desconto = t.DataDesconto != 0 && t.ValorDesconto > rtl::Currency();
        std::string d;
        d.reserve(400);
        // From here the order and widths of the pieces are the record layout; nothing names a
        // position. This line fills 1 to 36, so the account digit falls on 37, where the return
        // reader also looks for it.
        d += "1" + std::string(19, '0') + "0" + FC(t.Carteira, 3) + FC(cb.CodigoAgencia, 5) + FC(cb.NumeroConta, 7);
        // The flag tests the same condition as PercentualMulta, so "0" goes with "0000" and "2"
        // with a percentage.
        d += FE(cb.DigitoConta, 1) + FE(t.SeuNumero, 25) + "000" + (t.ValorMulta.IsZero() ? "0" : "2");
        // The percentage fills 67-70, the nosso número 71-81 and its digit 82. PercentualMulta may
        // throw here, which ends the remittance at this title.
        d += PercentualMulta(t) + FC(t.NossoNumero, 11) + t.CalcularDigitoNossoNumero() + std::string(10, '0');
        d += "2N" + std::string(11, ' ') + "2" + "  " + movimento + FE(t.SeuNumero, 10);
        d += DataTexto(t.DataVencimento, "ddmmyy") + Cents(t.ValorDocumento, 13) + "000" + "00000";
        // The conversion to std::string is needed because two character pointers can't be added.
        // Instrucao fills 157-160, two characters of code and two of days.
        d += std::string(Especie237(t.EspecieDocumento)) + "N" + DataTexto(t.DataDocumento, "ddmmyy") + Instrucao(t);
        d += Cents(t.ValorMoraJuros, 13) + DataTexto(desconto ? t.DataDesconto : 0, "ddmmyy");
        d += Cents(t.ValorDesconto, 13) + std::string(26, '0') + TipoInscricao(s.TipoInscricao, "01", "02", "03");
        d += FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40) + FE(EnderecoComCidade(s.Endereco), 40) + std::string(12, ' ');
        // The sequence number must end the record at 395-400; a change to an earlier width has to
        // be balanced before it.
        d += FC(s.Endereco.GetCEP(), 8, true, '0') + FE(t.Instrucoes.Text(), 60) + FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco237::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The first handler serves 240-character files and only throws; the second reads the
    // 400-character ones.
    return LerRetornoPorTamanho(
        c, linhas,
        [](TLegCobranca&, const std::vector<std::string>&) -> bool {
            throw ELegCobranca(Fmt(
                "A leitura de arquivo de retorno para o %s não está está disponível para o layout laCNAB240",
                {GetNomeBanco()}));
        },
        LerRetornoCNAB400);
}

bool TLegBanco237::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    const std::string nome = LerCabecalhoRetorno400(c, linhas, kCodigo237, GetNomeBanco());
    LerDetalhesRetorno400(c, linhas, kCodigo237, nome, [](const std::string& l, TLegTitulo& t) {
        // Runs first so that the assignments below win wherever both set the same field.
        LerCamposComunsRetorno400(l, t);
        // Positions count from 1 and include both ends, so 23 to 24 is two characters, the last
        // two of the three the remittance writes at 22-24.
        t.Carteira = Sub(l, 23, 24);
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 25, 29);
        // Account and beneficiary code receive the same text, so a title read from a return can be
        // printed by FormatarBoleto, which uses the beneficiary code.
        t.Cedente.ContaBancaria.NumeroConta = t.Cedente.CodigoCedente = Sub(l, 30, 36);
        t.Cedente.ContaBancaria.DigitoConta = t.Cedente.DigitoCodigoCedente = Sub(l, 37, 37);
        t.NumeroDocumento = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 71, 81);
        t.DescricaoOcorrenciaOriginal = DescricaoOcorrencia(t.OcorrenciaOriginal);
        t.TipoOcorrencia = TipoOcorrencia237(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        t.ValorOutrasDespesas = ValorCampo(l, 189, 201);
        t.ValorIOF = ValorCampo(l, 215, 227);
        t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
        t.DataCredito = Data(Sub(l, 296, 301), false);
        // Other occurrences leave both reason fields untouched.
        if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado) {
            t.MotivoRejeicaoComando = Sub(l, 319, 320);
            // A refusal the bank sends without its reason keeps the title's other fields.
            if (rtl::Trim(t.MotivoRejeicaoComando).empty()) {
                t.MotivoRejeicaoComando.clear();
                t.DescricaoMotivoRejeicaoComando = "Motivo não informado pelo banco";
            } else {
                const char* texto = TextoDoCodigo(kMotivos237, static_cast<int>(Numero(t.MotivoRejeicaoComando)));
                // A code missing from the table keeps its number in the text: "99" becomes "99 -
                // Outros motivos".
                t.DescricaoMotivoRejeicaoComando =
                    texto ? std::string(texto) : t.MotivoRejeicaoComando + " - Outros motivos";
            }
        }
    });
    // Failures leave this method as exceptions, so a return is never reported as false here.
    return true;
}

std::string TLegBanco237::DescricaoOcorrencia(const std::string& codigo) {
    if (rtl::Trim(codigo).empty()) return {};
    const char* texto = TextoDoCodigo(kOcorrencias237, static_cast<int>(Numero(codigo)));
    // TextoDoCodigo gives null for an unknown code, and a std::string can't be built from a null
    // pointer.
    return texto ? texto : "";
}

}  // namespace quarv::legado
