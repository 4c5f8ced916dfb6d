/*
 * Writes the Caixa (104) unit's remittances in CNAB 240 and CNAB 400, reads the returns of both,
 * and supplies the nosso-número digit, the bar code's free field and the boleto texts.
 * GerarRemessa picks a writer by the collection's layout, and LerRetorno hands both readers to a
 * shared helper. The writers turn titles into fixed-position lines; the readers clear the
 * collection and refill it from such lines. The CNAB 240 code builds and reads its records here,
 * while the CNAB 400 code supplies a callback for each detail to the shared frame. Field widths
 * carry the layout: a piece of the wrong length shifts what follows it in the record.
 */
#include "payments/boleto/legacy/LegCob104.h"

#include "payments/boleto/legacy/LegCob001.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

// Opens each CNAB 240 record written here and identifies the bank to the shared checks and CNAB
// 400 helpers.
const char* const kCodigo = "104";
const char* const kNome = "Caixa Econ. Federal";

// Species code for segment P. A species without a case of its own goes out as "99" and does not
// stop the remittance, unlike an occurrence that Movimento240 does not know.
const char* Especie240(TEspecieDocumento e) {
    switch (e) {
    case edApoliceSeguro: return "20";
    case edCheque: return "01";
    case edDuplicataMercantil: return "02";
    case edDuplicataMercantialIndicacao: return "03";
    case edDuplicataRural: return "06";
    case edDuplicataServico: return "04";
    case edDuplicataServicoIndicacao: return "05";
    case edFatura: return "18";
    case edLetraCambio: return "07";
    case edMensalidadeEscolar: return "21";
    case edNotaCreditoComercial: return "08";
    case edNotaCreditoExportacao: return "09";
    case edNotaCreditoIndustrial: return "10";
    case edNotaCreditoRural: return "11";
    case edNotaDebito: return "19";
    case edNotaPromissoria: return "12";
    case edNotaPromissoriaRural: return "13";
    case edNotaSeguro: return "16";
    case edParcelaConsorcio: return "22";
    case edRecibo: return "17";
    case edTriplicataMercantil: return "14";
    case edTriplicataServico: return "15";
    default: return "99";
    }
}

// Movement code repeated at positions 16-17 of a title's segments P, Q and R. A null result means
// the occurrence cannot be sent; GerarRemessaCNAB240 tests for it before building any segment of
// that title, and a new caller must do the same before joining it to a string.
const char* Movimento240(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado: return "31";
    default: return nullptr;
    }
}

// Several bank codes fold into one occurrence (6 to 12 and 30 are all altered data), so the
// original code cannot be recovered from the result; OcorrenciaOriginal keeps it. Of the codes
// listed only 99 gives a refusal, and an unlisted one becomes toRetornoOutrasOcorrencias, so it
// does not interrupt the reading.
TTipoOcorrencia TipoOcorrencia400(int codigo) {
    switch (codigo) {
    case 1: return toRetornoRegistroConfirmado;
    case 2: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 30: return toRetornoDadosAlterados;
    case 20: return toRetornoTituloEmSer;
    case 21: return toRetornoLiquidado;
    case 22: return toRetornoLiquidadoEmCartorio;
    case 23: return toRetornoBaixadoPorDevolucao;
    case 24: return toRetornoBaixadoFrancoPagamento;
    case 25: return toRetornoBaixaPorProtesto;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28:
    case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 31: return toRetornoManutencaoTituloVencido;
    case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

// Takes the three characters of the return as text, because the fallback repeats them as read:
// "045" finds entry 45, while "099", which has no entry, gives "099 - Outros motivos".
std::string MotivoRejeicao400(const std::string& codigo) {
    static const TCodigoTextoLeg k[] = {
        {1, "01 - Movimento sem Cedente Correspondente"},
        {2, "02 - Movimento sem Titulo Correspondente"},
        {8, "08 - Movimento para Titulo já com Movimentacao no dia"},
        {9, "09 - Nosso Numero nao Pertence ao Cedente"},
        {10, "10 - Inclusao de Titulo ja Existente"},
        {12, "12 - Movimento  Duplicado"},
        {13, "13 - Entrada Invalida para Cobranca Caucionada (Cedente nao possui conta Caucao)"},
        {20, "20 - CEP do Sacado nao Encontrado (Nao foi possivel a Determinacao da Agencia Cobradora para o Titulo)"},
        {21, "21 - Agencia Cobradora nao Encontrada (Agencia Designada para Cobradora nao Cadastrada no Sistema)"},
        {45, "45 - Data de Vencimento com prazo mais de 1 ano"},
        {49, "49 - Movimento Invalido para Titulo Baixado/Liquidado"},
        {50, "50 - Movimento Invalido para Titulo Protestado"},
        {54, "54 - Faixa de CEP da Agencia Cobradora nao Abrange CEP do Sacado"},
        {55, "55 - Titulo ja com Opcao de Devolucao"},
        {56, "56 - Processo de Protesto em Andamento"},
        {57, "57 - Titulo ja com Opcao de Protesto"},
        {58, "58 - Processo de Devolucao em Andamento"},
        {59, "59 - Novo Prazo p/ Protesto/ Devolucao Invalido"},
        {76, "76 - Alteracao de Prazo de Protesto Invalida"},
        {77, "77 - Alteracao de  Prazo  de  Devolução  Inválida"},
        {81, "81 - CEP  do  Sacado  Inválido"},
        {82, "82 - CGC/CPF  do  Sacado  Inválido  (Dígito  não  Confere)"},
    };
    // A refusal the bank gives without its code reads as one without a reason.
    if (rtl::Trim(codigo).empty()) return {};
    const char* texto = TextoDoCodigo(k, static_cast<int>(Numero(codigo)));
    return texto ? std::string(texto) : codigo + " - Outros motivos";
}

// Run on the first title before the header is built from it, and again on each title in the loop.
void ChecarBanco(const TLegTitulo& t) { ChecarBancoDoTitulo240(t, kCodigo, kNome); }

}  // namespace

// The number is brought to ten characters before the modulus, the same ten that the CNAB 400
// detail and the boleto show in front of the digit. Changing the width here alone would make the
// digit disagree with the number beside it.
std::string TLegBanco104::CalcularDigitoNossoNumero(TLegTitulo& t) {
    return Modulo11(FC(t.NossoNumero, 10), 9, false);
}

// The pieces add up to the 25 positions of a bar code's free field: 1 + 6 + 1 + 17. The "9"
// followed by a 17-character number is the same pair that LerRetornoCNAB240 recognises at
// positions 39-56 of segment T.
std::string TLegBanco104::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    return "1" + FC(t.Cedente.CodigoCedente, 6) + "9" + FC(t.NossoNumero, 17);
}

// Fills the four output strings for printing and leaves the title's own fields as they are. The
// nosso número uses the ten-character form on which CalcularDigitoNossoNumero works, so number and
// digit match.
void TLegBanco104::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + "." + FC(t.Cedente.CodigoCedente, 11) + "." +
                    t.Cedente.DigitoCodigoCedente;
    nossoNumero = FC(t.NossoNumero, 10) + "." + t.CalcularDigitoNossoNumero();
    carteira = FE(t.Carteira, 2);
    especie = SiglaEspecie(t.EspecieDocumento);
}

// A layout other than these two returns false and leaves linhas untouched, so a caller must look
// at the result and not only at the lines.
bool TLegBanco104::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    if (c.LayoutArquivo == laCNAB240) return GerarRemessaCNAB240(c, linhas);
    if (c.LayoutArquivo == laCNAB400) return GerarRemessaCNAB400(c, linhas);
    return false;
}

// The two readers can be passed by bare name because they are static members; made into ordinary
// methods, they would no longer fit this call.
bool TLegBanco104::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, LerRetornoCNAB240, LerRetornoCNAB400);
}

// ---- CNAB 400 -------------------------------------------------------------------------

bool TLegBanco104::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    // The header's widths total 400. Positions 101-103 depend on the length of the first title's
    // beneficiary code: "1234567" gives "007", "123456" gives three spaces. The file number lies
    // at 390-394, the same span handed to LerCabecalhoRetorno400 when a return is read.
    const std::string h = "0" "1" "REMESSA" "01" + FE("COBRANCA", 15) + FC(cp.CodigoAgencia, 4) +
                          FC(cp.NumeroConta, 7) + std::string(9, '0') + FE(p.Cedente.Nome, 30) +
                          FC(cp.Banco.GetCodigo(), 3) + FE("C ECON FEDERAL", 15) + DataTexto(c.DataArquivo, "ddmmyy") +
                          (p.Cedente.CodigoCedente.size() > 6 ? "007" : "   ") + std::string(286, ' ') +
                          FN(c.NumeroArquivo, 5) + "000001";
    // Remessa400 calls this for the details; the lambda only builds and returns the record, with
    // the sequence number it is given in the last six positions.
    return Remessa400(c, linhas, kCodigo, kNome, h, [](TLegTitulo& t, int sequencia) {
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        // Both forms must be 15 characters long (4 + 11, or 4 + 1 + 3 + 7), or the rest of the
        // record moves. Code "123456" sends agency and account; "1234567" sends the agency, four
        // zeros and the code itself. The limit of six is the one the header uses, but here each
        // title's own code is tested.
        const std::string conta = t.Cedente.CodigoCedente.size() <= 6
                                      ? FC(cb.CodigoAgencia, 4) + FC(cb.NumeroConta, 11)
                                      : FC(cb.CodigoAgencia, 4) + "0" + "000" + FC(t.Cedente.CodigoCedente, 7);
        const TLegPessoa& s = t.Sacado;
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14) + conta;
        // The title's own number falls at 38-62 and the nosso número at 63-72, with its digit at
        // 73. The return reader takes both from these same positions, so writer and reader have to
        // change together.
        d += FE(cb.DigitoConta, 1) + "  " + "00" + FE(t.SeuNumero, 25) + FC(t.NossoNumero, 10);
        d += t.CalcularDigitoNossoNumero() + "   " + FE(t.Instrucoes.Text(), 30) + FC(t.Carteira, 2) + "01";
        d += FE(t.SeuNumero, 10) + DataTexto(t.DataVencimento, "ddmmyy");
        d += FN(CentavosCodigoBarras(t.ValorDocumento), 13) + FC(cb.Banco.GetCodigo(), 3) + "00000" + "09" + "N";
        // The zeros are written as a sum of field widths, 58 in all, filling positions 161-218 and
        // bringing the payer's data to 219.
        d += DataTexto(t.DataDocumento, "ddmmyy") + "    " + std::string(13 + 6 + 13 + 13 + 13, '0');
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40);
        d += FE(Endereco(s.Endereco, 40), 40) + FE(s.Endereco.Bairro, 12) + FC(s.Endereco.GetCEP(), 8, true, '0');
        d += FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ') + std::string(16, '0');
        // Closes the record at exactly 400 characters: 367 before this line, then 22 + 2 + 2 + 1 +
        // 6.
        d += std::string(22, ' ') + "00" + "00" + "1" + FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco104::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The collection is emptied before the size check, so even a return refused as empty discards
    // the titles it held.
    c.Titulos.Clear();
    if (linhas.size() < 3) throw ELegCobranca("O retorno está vazio. Não há dados para processar");
    const std::string nome = LerCabecalhoRetorno400(
        c, linhas, kCodigo, kNome, {true, " não é um arquivo de retorno de cobrança com layout CNAB400", 390, 394, false});
    // The common fields come first: the occurrence is translated below from t.OcorrenciaOriginal,
    // which this lambda does not set itself. Positions count from 1 and include both ends, as in
    // the bank's layout, so 63-72 is ten characters.
    LerDetalhesRetorno400(c, linhas, kCodigo, nome, [](const std::string& l, TLegTitulo& t) {
        LerCamposComunsRetorno400(l, t);
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 18, 21);
        t.Cedente.ContaBancaria.NumeroConta = Sub(l, 22, 32);
        t.Cedente.ContaBancaria.DigitoConta = Sub(l, 33, 33);
        t.NumeroDocumento = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 72);
        t.Carteira = Sub(l, 107, 108);
        t.TipoOcorrencia = TipoOcorrencia400(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        // Positions 80-82 are read as a reason only for a refusal; other titles get no reason text
        // here.
        if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado)
            t.MotivoRejeicaoComando = MotivoRejeicao400(Sub(l, 80, 82));
        t.ValorIOF = ValorCampo(l, 215, 227);
        t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
        // A six-character date, with a two-digit year, hence false; the CNAB 240 reader passes
        // true for its eight-character dates.
        t.DataCredito = Data(Sub(l, 294, 299), false);
    });
    return true;
}

// ---- CNAB 240 ---------------------------------------------------------------------------

bool TLegBanco104::GerarRemessaCNAB240(TLegCobranca& c, std::vector<std::string>& linhas) {
    // Starts from an empty list, so nothing is appended to an earlier remittance. The lines are
    // added as they are built: an exception thrown in the title loop leaves the headers and the
    // earlier titles behind, and the caller must not send them.
    linhas.clear();
    if (c.Titulos.Count() == 0) throw ELegCobranca("Não há títulos para gerar remessa");
    ChecarBanco(c.Titulos.Items(0));
    // The first title's beneficiary speaks for the whole file and its single lot. Segment P, in
    // contrast, takes agency and beneficiary code from each title, so titles of different
    // beneficiaries would not agree with the headers.
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegCedente& ced = p.Cedente;
    const TLegContaBancaria& cb = ced.ContaBancaria;
    const std::string tipo = TipoInscricao(ced.TipoInscricao, "1", "2", "3");
    // The explicit std::string is needed, since C++ cannot add a character pointer to a literal.
    std::string h = std::string(kCodigo) + "0000" + "0" + std::string(9, ' ') + tipo + FC(ced.NumeroCPFCGC, 14);
    // This puts the seven-character beneficiary code at 59-65, where LerRetornoCNAB240 looks for
    // it under version "107", the version written below at 164-166.
    h += std::string(20, '0') + FC(cb.CodigoAgencia, 5) + FC(cb.DigitoAgencia, 1) + FC(ced.CodigoCedente, 7);
    h += std::string(6, '0') + "0" + FE(ced.Nome, 30) + FE("CAIXA ECONOMICA FEDERAL", 30) + std::string(10, ' ');
    h += "1" + DataTexto(c.DataArquivo, "ddmmyyyy") + DataTexto(c.DataArquivo, "hhnnss") + FN(c.NumeroArquivo, 6);
    h += "107" + std::string(5, '0') + std::string(20, ' ');
    h += FE(c.TipoMovimento == tmRemessaTeste ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", 20) + std::string(29, ' ');
    linhas.push_back(h);
    // The lot number "0001" comes back in each segment and in the lot trailer; there is one lot
    // whatever the number of titles.
    std::string l = std::string(kCodigo) + "0001" + "1" + "R" + "01" + "00" + "067" + " " + tipo;
    l += FC(ced.NumeroCPFCGC, 15) + FC(ced.CodigoCedente, 7) + std::string(13, '0') + FC(cb.CodigoAgencia, 5);
    l += FC(cb.DigitoAgencia, 1) + std::string(6, '0') + std::string(7, '0') + "0" + FE(ced.Nome, 30);
    l += std::string(80, ' ') + FN(c.NumeroArquivo, 8) + DataTexto(c.DataArquivo, "ddmmyyyy") + std::string(8, '0');
    l += std::string(33, ' ');
    linhas.push_back(l);
    const int n = c.Titulos.Count();
    for (int i = 0; i < n; ++i) {
        TLegTitulo& t = c.Titulos.Items(i);
        ChecarBanco(t);
        const char* mov = Movimento240(t.TipoOcorrencia);
        if (!mov)
            throw ELegCobranca(Fmt("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                                   {t.NossoNumero, t.SeuNumero}));
        // Two characters for positions 61-62 of segment P. An unknown value stops the remittance,
        // since no default pair is chosen on the title's behalf.
        std::string emissao;
        switch (t.EmissaoBoleto) {
        case ebBancoEmite: emissao = "11"; break;
        case ebClienteEmite: emissao = "20"; break;
        case ebBancoReemite: emissao = "41"; break;
        case ebBancoNaoReemite: emissao = "52"; break;
        default:
            throw ELegCobranca(
                Fmt("Identificação inválida de emissão de boleto em remessa - Nosso número: %s / Seu número: %s",
                    {t.NossoNumero, t.SeuNumero}));
        }
        const TLegContaBancaria& tb = t.Cedente.ContaBancaria;
        const rtl::TDateTime venc = t.DataVencimento;
        const std::string ini = std::string(kCodigo) + "0001" + "3";
        const bool juros = t.ValorMoraJuros > rtl::Currency();
        const bool desconto = t.ValorDesconto > rtl::Currency();
        // The comparison is strict: a protest date on the due date, or left at zero, counts as no
        // protest. The same holds for the write-off date below, and it keeps the day counts
        // written later at one or more for whole-day dates.
        const bool protesto = t.DataProtesto > venc;
        const bool baixa = t.DataBaixa > venc;
        // Three records a title, numbered through the lot: the first title takes 1, 2 and 3, the
        // second 4, 5 and 6. Segments Q and R use the same formula, and both trailers count on
        // three a title.
        std::string sp = ini + FN(3 * i + 1, 5) + "P" + " " + mov + FC(tb.CodigoAgencia, 5) + FC(tb.DigitoAgencia, 1);
        // "14" stands at 41-42 and the 15-character nosso número at 43-57. In the return's segment
        // T the same pair lies one position earlier, at 40-41 and 42-56.
        sp += FC(t.Cedente.CodigoCedente, 7) + std::string(9, '0') + "0" + "14" + FC(t.NossoNumero, 15) + "1" + "1";
        sp += "2" + emissao + FC(t.SeuNumero, 11) + "    " + DataTexto(venc, "ddmmyyyy");
        sp += FN(CentavosCodigoBarras(t.ValorDocumento), 15) + "00000" + "0" + Especie240(t.EspecieDocumento);
        sp += (t.AceiteDocumento == adSim ? "A" : "N") + DataTexto(t.DataDocumento, "ddmmyyyy");
        // Both branches are 24 characters long, as the discount's are below. Without interest the
        // code is "4", with the day after the due date and a zero amount.
        sp += juros ? "1" + DataTexto(t.DataMoraJuros, "ddmmyyyy") + Cents(t.ValorMoraJuros, 15)
                    : "4" + DataTexto(venc + 1, "ddmmyyyy") + std::string(15, '0');
        // A discount with no date of its own runs to the due date; a zero date counts as none.
        sp += desconto ? "1" + DataTexto(t.DataDesconto != 0 ? t.DataDesconto : venc, "ddmmyyyy") +
                             Cents(t.ValorDesconto, 15)
                       : "0" + std::string(8, '0') + std::string(15, '0');
        sp += Cents(t.ValorIOF, 15) + Cents(t.ValorAbatimento, 15) + FE(t.SeuNumero, 25);
        // One digit of code and two of days: due on the 10th with protest on the 15th gives "105",
        // no protest gives "300".
        sp += protesto ? "1" + FN(rtl::DaysBetween(venc, t.DataProtesto), 2) : "300";
        // Here the days take three digits: a write-off 30 days after the due date gives "1030",
        // none gives "2000".
        sp += baixa ? "1" + FN(rtl::DaysBetween(venc, t.DataBaixa), 3) : "2000";
        sp += "09" + std::string(10, '0') + " ";
        linhas.push_back(sp);
        const TLegPessoa& s = t.Sacado;
        std::string q = ini + FN(3 * i + 2, 5) + "Q" + " " + mov + TipoInscricao(s.TipoInscricao, "1", "2", "9");
        q += FC(s.NumeroCPFCGC, 15) + FE(s.Nome, 40) + FE(Endereco(s.Endereco, 40), 40) + FE(s.Endereco.Bairro, 15);
        q += FC(s.Endereco.GetCEP(), 8, true, '0') + FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ');
        q += "0" + std::string(15, '0') + std::string(40 + 3 + 20 + 8, ' ');
        linhas.push_back(q);
        // Segment R is written even without a fine, with 24 zeros in the fine's place, because the
        // record numbers and the trailers' totals assume it. A fine applies from the due date.
        const bool multa = t.ValorMulta > rtl::Currency();
        std::string r = ini + FN(3 * i + 3, 5) + "R" + " " + mov + "0" + "00000000" + std::string(15, '0') + "0";
        r += "00000000" + std::string(15, '0');
        r += multa ? "1" + DataTexto(venc, "ddmmyyyy") + Cents(t.ValorMulta, 15) : "0" + std::string(23, '0');
        r += std::string(10 + 40 + 40 + 50 + 11, ' ');
        linhas.push_back(r);
    }
    // The lot's total covers its own header and trailer as well as the segments: two titles give 3
    // * 2 + 2 = 8.
    linhas.push_back(std::string(kCodigo) + "0001" + "5" + std::string(9, ' ') + FN(3 * n + 2, 6) +
                     std::string(6 + 17 + 6 + 17 + 6 + 17, '0') + std::string(31 + 117, ' '));
    // One lot, and two records more than the lot's total for the file's header and trailer: 10
    // records for two titles.
    linhas.push_back(std::string(kCodigo) + "9999" + "9" + std::string(9, ' ') + "000001" + FN(3 * n + 4, 6) +
                     std::string(6 + 205, ' '));
    return true;
}

// Uses the translation shared with the Banco do Brasil unit, so a change made there also reaches
// this reader.
TTipoOcorrencia TLegBanco104::TipoOcorrenciaCNAB240(int codigo) { return TipoOcorrenciaRetorno240BB(codigo); }

// The reason's number is not stored apart from its text: the lookup computes it from the first two
// characters of each entry. An entry must therefore begin with exactly two digits, though the
// order and the gaps in the list do not matter.
std::string TLegBanco104::MotivoRejeicaoCNAB240(int codigo) {
    static const char* const k[] = {
        "01 - Codigo do banco invalido", "02 - Código do registro invalido", "03 - Código do segmento invalido",
        "05 - Código de movimento invalido", "06 - Tipo/numero de inscricao do cedente invalidos",
        "07 - Agência/Conta/DV invalido", "08 - Nosso numero invalido", "09 - Nosso numero duplicado",
        "10 - Carteira invalida", "11 - Forma de cadastramento do titulo invalido",
        "12 - Tipo de documento invalido", "13 - Identificacao da emissao do bloqueto invalida",
        "14 - Identificacao da distribuicao do bloqueto invalida",
        "15 - Caracteristicas da cobrança incompativeis", "16 - Data de vencimento invalida",
        "20 - Valor do titulo invalido", "21 - Especie do titulo invalida", "23 - Aceite invalido",
        "24 - Data da emissao invalida", "26 - Codigo de juros de mora invalido",
        "27 - Valor/Taxa de juros de mora invalido", "28 - Codigo do desconto invalido",
        "29 - Valor do desconto maior ou igual ao valor do titulo", "30 - Desconto a conceder nao confere",
        "32 - Valor do IOF invalido", "33 - Valor do abatimento invalido", "37 - Codigo para protesto invalido",
        "38 - Prazo para protesto invalido", "40 - Titulo com ordem de protesto emitida",
        "42 - Codigo para baixa/devolucao invalido", "43 - Prazo para baixa/devolucao invalido",
        "44 - Codigo da moeda invalido", "45 - Nome do sacado nao informado",
        "46 - Tipo/numero de inscricao do sacado invalidos", "47 - Endereco do sacado não informado",
        "48 - CEP invalido", "49 - CEP sem praca de cobranca (nao localizado)", "52 - Unidade da federacao invalida",
        "53 - Tipo/numero de inscricao do sacador/avalista invalidos", "57 - Codigo da multa invalido",
        "58 - Data da multa invalida", "59 - Valor/Percentual da multa invalido",
        "60 - Movimento para titulo nao cadastrado", "61 - Agencia cobradora invalida",
        "62 - Tipo de impressao invalido", "63 - Entrada para titulo ja cadastrado",
        "68 - Movimentacao invalida para o titulo", "69 - Alteracao de dados invalida",
        "70 - Apelido do cliente nao cadastrado", "71 - Erro na composição do arquivo",
        "72 - Lote de servico invalido", "73 - Codigo do cedente invalido",
        "74 - Cedente nao pertence a cobranca eletronica/apelido nao confere com cedente",
        "75 - Nome da empresa invalido", "76 - Nome do banco invalido", "77 - Codigo da remessa invalido",
        "78 - Data/Hora de geracao do arquivo invalida", "79 - Numero sequencial do arquivo invalido",
        "80 - Numero da versao do Layout do arquivo/lote invalido",
        "81 - Literal 'REMESSA-TESTE' valida somente para fase de testes",
        "82 - Literal 'REMESSA-TESTE' obrigatorio para fase de testes",
        "83 - Tipo/numero de inscricao da empresa invalidos", "84 - Tipo de operacao invalido",
        "85 - Tipo de servico invalido", "86 - Forma de lancamento invalido", "87 - Numero da remessa invalido",
        "88 - Numero da remessa menor/igual que da remessa anterior", "89 - Lote de servico divergente",
        "90 - Numero sequencial do registro invalido", "91 - Erro na sequência de segmento do registro detalhe",
        "92 - Código de movimento divergente entre grupo de segmentos",
        "93 - Quantidade de registros no lote invalido", "94 - Quantidade de registros no lote divergente",
        "95 - Quantidade de lotes do arquivo invalido", "96 - Quantidade de lotes no arquivo divergente",
        "97 - Quantidade de registros no arquivo invalido", "98 - Quantidade de registros no arquivo divergente"};
    for (const char* t : k)
        if ((t[0] - '0') * 10 + (t[1] - '0') == codigo) return t;
    // 32 bytes hold the longest case, an 11-character negative int plus 17 characters of text and
    // the terminator. At least two digits are printed, so code 4, absent from the list, gives "04
    // - Outros motivos".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2.2d - Outros motivos", codigo);
    return buf;
}

bool TLegBanco104::LerRetornoCNAB240(TLegCobranca& c, const std::vector<std::string>& linhas) {
    c.Titulos.Clear();
    // Four lines are the two headers and the two trailers. A file with just these passes, and the
    // loop below then adds no title.
    if (linhas.size() < 4) throw ELegCobranca("O retorno está vazio. Não há dados para processar");
    LerCabecalhoRetorno240(c, linhas, kCodigo, kNome);
    const std::string& h = linhas[0];

    // Filled once from the file header and copied into each title by Assign, so the titles share
    // the file's beneficiary and the segments are not consulted for it.
    TLegCedente ced;
    ced.ContaBancaria.Banco.SetCodigo(Sub(h, 1, 3));
    ced.TipoInscricao = LerTipo(Sub(h, 18, 18), "1", "2");
    ced.NumeroCPFCGC = Sub(h, 19, 32);
    ced.ContaBancaria.CodigoAgencia = Sub(h, 53, 57);
    ced.ContaBancaria.DigitoAgencia = Sub(h, 58, 58);
    ced.Nome = rtl::Trim(Sub(h, 73, 102));
    // The header's layout version (164-166) decides where the beneficiary
    // is: SIGCB's versions (040 of six digits; 047 and 107 of seven; 050,
    // the remittances' own, of seven or of six followed by the bank's zeros
    // from 065) give its code at 059 and no account; the SICOB layout its
    // code at 033-048 and the account at 059-071. A version of neither,
    // holding no code where SICOB's would be, is a layout this reader does
    // not know: read by SICOB's it would give the file no beneficiary at all.
    const std::string versao = Sub(h, 164, 166);
    if (versao == "047" || versao == "040" || versao == "050" || versao == "107") {
        // Under version 050, "1234560" at 59-65 is read as the six-digit "123456", while "1234567"
        // and "0123450" keep all seven characters.
        const bool seis = versao == "040" || (versao == "050" && Sub(h, 65, 65) == "0" && Sub(h, 59, 59) != "0");
        ced.CodigoCedente = seis ? Sub(h, 59, 64) : Sub(h, 59, 65);
        ced.DigitoCodigoCedente = "0";
        ced.ContaBancaria.NumeroConta = "000000000000";
        ced.ContaBancaria.DigitoConta = "0";
    } else {
        // Zeros and blanks both count as no code; a single other character in 33-47 is enough for
        // the SICOB reading to go ahead.
        if (Sub(h, 33, 47).find_first_not_of("0 ") == std::string::npos)
            throw ELegCobranca(Fmt("Versão do leiaute do arquivo de retorno da Caixa não conhecida: \"%s\" (header, "
                                   "posições 164-166), sem o código do beneficiário nas posições 33-47.",
                                   {versao}));
        ced.CodigoCedente = Sub(h, 33, 47);
        ced.DigitoCodigoCedente = Sub(h, 48, 48);
        ced.ContaBancaria.NumeroConta = Sub(h, 59, 70);
        ced.ContaBancaria.DigitoConta = Sub(h, 71, 71);
    }

    // Skips the file and lot headers at the front and leaves out the two trailers at the end. The
    // subtraction cannot wrap below zero, because at least four lines were required above.
    size_t i = 2;
    const size_t fim = linhas.size() - 2;
    while (i < fim) {
        // One pass makes at most one title, from a T, from a T and the U right after it, or from a
        // U alone. A T with no U following still enters the collection, without the amounts and
        // dates that the U carries.
        TLegTitulo t;
        t.Cedente.Assign(ced);
        bool leu = false;
        const std::string& lt = linhas[i];
        if (Sub(lt, 14, 14) == "T") {
            leu = true;
            t.OcorrenciaOriginal = Sub(lt, 16, 17);
            t.TipoOcorrencia = TipoOcorrenciaCNAB240(static_cast<int>(Numero(t.OcorrenciaOriginal)));
            // A reason that is not a number becomes 0, so the title is kept with the text "00 -
            // Outros motivos".
            if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado) {
                int64_t m;
                t.MotivoRejeicaoComando =
                    MotivoRejeicaoCNAB240(rtl::TryStrToInt64(Sub(lt, 214, 215), m) ? static_cast<int>(m) : 0);
            }
            // The order of the tests decides the wallet and the length of the number. "14" or "24"
            // at 40-41 gives wallet "1" or "2" and 15 characters; failing that, a "9" at 39 gives
            // wallet "9" and 17; the remaining case is wallet "8" with the ten characters at
            // 47-56.
            const std::string c4041 = Sub(lt, 40, 41);
            if (c4041 == "14" || c4041 == "24") {
                t.Carteira = c4041.substr(0, 1);
                t.NossoNumero = Sub(lt, 42, 56);
            } else if (Sub(lt, 39, 39) == "9") {
                t.Carteira = "9";
                t.NossoNumero = Sub(lt, 40, 56);
            } else {
                t.Carteira = "8";
                t.NossoNumero = Sub(lt, 47, 56);
            }
            // Eleven characters, the width segment P sends at 63-73; a longer number therefore
            // does not come back whole through this field.
            t.SeuNumero = Sub(lt, 59, 69);
            t.NumeroDocumento = t.SeuNumero;
            t.DataVencimento = Data(Sub(lt, 74, 81), true);
            t.ValorDocumento = ValorDoTitulo(lt, 82, 96, t);
            t.Sacado.TipoInscricao = LerTipo(Sub(lt, 133, 133), "1", "2");
            t.Sacado.NumeroCPFCGC = Sub(lt, 135, 148);
            t.Sacado.Nome = rtl::Trim(Sub(lt, 149, 188));
            t.ValorDespesaCobranca = ValorCampo(lt, 199, 213);
            ++i;
        }
        // i may have moved past the T just read, so the bound is tested again; without it, a T as
        // the last detail would have the lot trailer examined as its U.
        if (i < fim && Sub(linhas[i], 14, 14) == "U") {
            leu = true;
            const std::string& lu = linhas[i];
            t.ValorMoraJuros = ValorCampo(lu, 18, 32);
            t.ValorDesconto = ValorCampo(lu, 33, 47);
            t.ValorAbatimento = ValorCampo(lu, 48, 62);
            t.ValorIOF = ValorCampo(lu, 63, 77);
            t.ValorPago = ValorCampo(lu, 78, 92);
            t.ValorOutrasDespesas = ValorCampo(lu, 108, 122);
            t.ValorOutrosCreditos = ValorCampo(lu, 123, 137);
            const std::string d = Sub(lu, 138, 145);
            // An all-zero field leaves DataOcorrencia as it was. Otherwise day, month and year are
            // converted separately, each with its own fallback: "1X032024" keeps March 2024 and
            // takes 31 as the day.
            if (d.find_first_not_of('0') != std::string::npos) {
                auto parte = [&](size_t p, size_t n, int senao) {
                    int v;
                    return rtl::TryStrToInt(d.substr(p, n), v) ? v : senao;
                };
                t.DataOcorrencia = rtl::EncodeDate(parte(4, 4, 1889), parte(2, 2, 12), parte(0, 2, 31));
            }
            if (Sub(lu, 146, 153) != "00000000") t.DataCredito = Data(Sub(lu, 146, 153), true);
            ++i;
        }
        // The branches above advance i only for a segment they consumed, so a line that is neither
        // must be stepped over here or the loop would never end.
        if (leu)
            c.Titulos.Adicionar(t);
        else
            ++i;   // neither T nor U: passed over
    }
    return true;
}

}  // namespace quarv::legado
