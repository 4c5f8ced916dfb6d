/*
 * Gives Citibank (745) and Safra (422) their boleto numbers and texts, their CNAB 400 remittances
 * and the reading of their returns. Citibank takes its digit, free field and printed texts from
 * TLegBanco409, so a change there reaches it too. The two units share movement, species and
 * acceptance codes and a header form, but lay out their own records. A remittance clears the
 * lines, stops if there is no title, then gives Remessa400 a header and a callback that makes a
 * title's line; Safra's also adds up a total and replaces the last line. A return is read header
 * first, then title by title, with the fields common to CNAB 400 filled before the bank's own.
 */
#include "payments/boleto/legacy/LegCob745.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/legacy/LegCob409.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo745 = "745";
const char* const kCodigo422 = "422";

// Descriptions only: VerificaOcorrenciaOriginal looks a code up here, while the title's
// TipoOcorrencia is set apart from this table, in LerRetornoCNAB400.
const TCodigoTextoLeg kOcorrencias745[] = {
    {2, "02-ENTRADA CONFIRMADA"},
    {3, "03-TRANSAÇÃO REJEITADA"},
    {6, "06-LIQUIDAÇÃO/PAGAMENTO"},
    {10, "10-BAIXA"},
    {11, "11-Em Ser (a vencer)"},
    {12, "12-ABATIMENTO CONCEDIDO"},
    {14, "14-VENCIMENTO ALTERADO"},
    {15, "15-PAGO EM CARTÓRIO"},
    {23, "23-TÍTULO ENVIADO A CARTÓRIO"},
    {34, "34-TÍTULO RETIRADO DE CARTÓRIO"},
    {51, "51-CUSTO DE DISTRIBUIÇÃO"},
    {52, "52-CUSTO DE PROTESTO"},
    {53, "53-CUSTO DE SUSTAÇÃO"},
};

// The positions in these texts are those of the remittance detail and lead to the field in
// question: 24 names pos 108, where GerarRemessaCNAB400 puts Carteira, and 47 names pos 335, where
// the city starts. Moving a field there would make its text here misleading.
const TCodigoTextoLeg kMotivos745[] = {
    {16, "16-Id.registro de dados diferente de 1 (pos 1)"},
    {22, "22-Número bancário inválido (pos 63)"},
    {24, "24-Código de carteira inválido (pos 108)"},
    {25, "25-Id.ocorrência inválido (pos.109)"},
    {26, "26-Seu número inválido (pos 111)"},
    {27, "27-Data de vencimento inválida (pos 121)"},
    {28, "28-Valor do título inválido (pos 127)"},
    {29, "29-Banco cobrador inválido (pos 140)"},
    {31, "31-Espécie de título inválida (pos 148)"},
    {32, "32-Código de aceite diferente de N (pos 150)"},
    {33, "33-Data de emissão inválida (pos 151)"},
    {34, "34-Código de instrução inválido (pos 157)"},
    {41, "41-Id.inscrição sacado inválida (pos 219)"},
    {43, "43-Falta nome do sacado (pos 235)"},
    {44, "44-Falta endereço do sacado (pos 275)"},
    {46, "46-Cep inválido (pos 330)"},
    {47, "47-Falta Cidade do sacado (pos 335)"},
    {48, "48-Falta sigla da UF do sacado (pos 350)"},
    {49, "49-Sigla UF incompatível com o CEP"},
    {50, "50-Número de seq. de dados inválida (pos 395)"},
    {52, "52-Id.de trailler diferente de 9"},
    {53, "53-Erro de sequência do trailler (pos 395)"},
    {57, "57-Carteira incompatível (pos 108)"},
    {58, "58-Dias de instrução inválidos (pos 159)"},
    {62, "62-Valor do desconto maior que o valor do título"},
    {63, "63-Data do desconto inválida na inclusão"},
    {68, "68-Alteração inválida (título caucionado)"},
    {69, "69-Data desconto inválida na alteração"},
    {71, "71-Alteração para título não cadastrado"},
    {74, "74-Alteração para título já baixado"},
    {75, "75-Alteração para título já pago"},
    {76, "76-Instrução para protesto de título já em cartório"},
    {78, "78-Alteração de vencimento inválida"},
    {79, "79-Alteração para desc.por antecipação inválida"},
    {80, "80-Data de instrução de desconto inválida"},
    {81, "81-Inclusão de título já cadastrado"},
    {84, "84-Conta informada inválida"},
    {89, "89-Tipo de moeda inválida (pos 394)"},
    {90, "90-Prorrogação não permitida"},
    {91, "91-Data para pagto. sem juros inválida (pos 386)"},
    {93, "93-Alteração para título já protestado"},
    {94, "94-Abatimento maior que o valor líquido (pos 206)"},
    {95, "95-Vencimento não informado na alteração"},
    {96, "96-Alteração com vencimento menor que o atual"},
    {97, "97-Falta data de desconto em alteração desta data. Mantendo o vencimento original"},
};

// To be kept in step with TipoOcorrenciaSafra by hand. The transfers 4, 5 and 21 have a text here
// but no case there, so they come out described and yet typed as toRetornoOutrasOcorrencias.
const TCodigoTextoLeg kOcorrencias422[] = {
    {2, "02-ENTRADA CONFIRMADA"},
    {3, "03-ENTRADA REJEITADA"},
    {4, "04-TRANSFERÊNCIA DE CARTEIRA (ENTRADA)"},
    {5, "05-TRANSFERÊNCIA DE CARTEIRA (BAIXA)"},
    {6, "06-LIQUIDAÇÃO NORMAL"},
    {7, "07-LIQUIDAÇÃO PARCIAL"},
    {9, "09-BAIXADO AUTOMATICAMENTE"},
    {10, "10-BAIXADO CONFORME INSTRUÇÕES"},
    {11, "11-TÍTULOS EM SER (PARA ARQUIVO MENSAL)"},
    {12, "12-ABATIMENTO CONCEDIDO"},
    {13, "13-ABATIMENTO CANCELADO"},
    {14, "14-VENCIMENTO ALTERADO"},
    {15, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {16, "16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO"},
    {19, "19-CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO"},
    {20, "20-CONFIRMAÇÃO DE SUSTAR PROTESTO"},
    {21, "21-TRANSFERÊNCIA DE CEDENTE"},
    {23, "23-TÍTULO ENVIADO A CARTÓRIO"},
    {40, "40-BAIXA DE TÍTULO PROTESTADO"},
    {41, "41-LIQUIDAÇÃO DE TÍTULO BAIXADO"},
    {42, "42-TÍTULO RETIRADO DO CARTÓRIO"},
    {43, "43-DESPESA DE CARTÓRIO"},
    {51, "51-VALOR DO TÍTULO ALTERADO"},
};

// Safra's reasons run from 1 to 99 without a gap and come one to a title, in three digits;
// Citibank's have two digits and come up to ten at a time. The key is the plain number, so 011 in
// the file is entry 11.
const TCodigoTextoLeg kMotivos422[] = {
    {1, "001-MOEDA INVÁLIDA"},
    {2, "002-MOEDA INVÁLIDA PARA CARTEIRA"},
    {3, "003-CARTEIRA 3 INVÁLIDA PARA TIPO DE MOEDA"},
    {4, "004-TIPO DE IOF. INVÁLIDO PARA COBRANÇA DE SEGUROS"},
    {5, "005-TIPO DE IOF. INVÁLIDO PARA VALOR DE IOF (SEGUROS)"},
    {6, "006-VALOR DE IOF INVÁLIDO (SEGUROS)"},
    {7, "007-CEP NÃO CORRESPONDE UF"},
    {8, "008-VALOR JUROS MAIOR QUE 5% DO VALOR DO TÍTULO"},
    {9, "009-USO EXCLUSIVO NÃO NUMÉRICO PARA COBRANCA EXPRESS"},
    {10, "010-SEU NUMERO - NÃO NUMÉRICO PARA CHEQUE"},
    {11, "011-NOSSO NÚMERO FORA DA FAIXA"},
    {12, "012-CEP DE CIDADE INEXISTENTE"},
    {13, "013-CEP FORA DE FAIXA DA CIDADE"},
    {14, "014-UF INVALIDO PARA CEP DA CIDADE"},
    {15, "015-CEP ZERADO"},
    {16, "016-CEP NÃO CONSTA NA TABELA SAFRA"},
    {17, "017-CEP NÃO CONSTA TABELA BCO. CORRESPONDENTE"},
    {18, "018-DADOS DO CHEQUE NÃO NÚMERICO"},
    {19, "019-PROTESTO IMPRATICÁVEL"},
    {20, "020-PRIMEIRA INSTRUÇÃO DE COBRANÇA INVALIDA"},
    {21, "021-SEGUNDA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {22, "022-SEGUNDA INSTR. ( 10 ) E TERCEIRA INSTR. INVALIDA"},
    {23, "023-TERCEIRA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {24, "024-DIGITO VERIFICADOR  C1 INVÁLIDO"},
    {25, "025-DIGITO VERIFICADOR  C2 INVÁLIDO"},
    {26, "026-CÓDIGO DE OPERAÇÃO/OCORRÊNCIA INVÁLIDO"},
    {27, "027-OPERAÇÃO INVÁLIDA PARA O CLIENTE"},
    {28, "028-NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO"},
    {29, "029-NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"},
    {30, "030-VALOR DO ABATIMENTO NÃO NUMÉRICO OU ZERADO"},
    {31, "031-SEU NÚMERO EM BRANCO"},
    {32, "032-CÓDIGO DA CARTEIRA INVÁLIDO"},
    {33, "033-DIGITO VERIFICADOR C3 INVÁLIDO"},
    {34, "034-CÓDIGO DO TÍTULO INVÁLIDO"},
    {35, "035-DATA DE MOVIMENTO INVÁLIDA"},
    {36, "036-DATA DE EMISSÃO INVÁLIDA"},
    {37, "037-DATA DE VENCIMENTO INVÁLIDA"},
    {38, "038-DEPOSITÁRIA INVÁLIDA"},
    {39, "039-DEPOSITÁRIA INVÁLIDA PARA O CLIENTE"},
    {40, "040-DEPOSITÁRIA NÃO CADASTRADA NO BANCO"},
    {41, "041-CÓDIGO DE ACEITE INVÁLIDO"},
    {42, "042-ESPÉCIE DE TÍTULO INVÁLIDO"},
    {43, "043-INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {44, "044-VALOR DO TÍTULO NÃO NUMÉRICO OU ZERADO"},
    {45, "045-DATA  DE OPERAÇÃO INVALIDA"},
    {46, "046-VALOR DE JUROS NÃO NUMÉRICO OU ZERADO"},
    {47, "047-DATA LIMITE PARA DESCONTO INVÁLIDA"},
    {48, "048-VALOR DO DESCONTO INVÁLIDO"},
    {49, "049-VALOR IOF. NÃO NUMÉRICO OU ZERADO (SEGUROS)"},
    {50, "050-ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\"  (Entrada de Título)"},
    {51, "051-CÓDIGO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
    {52, "052-CÓDIGO DE INSCRIÇÃO / NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
    {53, "053-NÚMERO DE INSCRIÇÃO DO SACADO NÃO NUMÉRICO OU DÍGITO ERRADO"},
    {54, "054-NOME DO SACADO EM BRANCO"},
    {55, "055-ENDEREÇO DO SACADO EM BRANCO"},
    {56, "056-CLIENTE NAO RECADASTRADO"},
    {57, "057-CLIENTE BLOQUEADO"},
    {58, "058-PROCESSO DE CARTÓRIO INVÁLIDO"},
    {59, "059-ESTADO DO SACADO INVÁLIDO"},
    {60, "060-CEP / ENDEREÇO DIVERGEM DO CORREIO"},
    {61, "061-INSTRUÇÃO AGENDADA PARA AGÊNCIA"},
    {62, "062-OPERAÇÃO INVÁLIDA PARA A CARTEIRA"},
    {63, "063-CÓDIGO NÃO PREVISTO"},
    {64, "064-TÍTULO INEXISTENTE (TFC)"},
    {65, "065-OPERAÇÃO JÁ EXISTENTE PARA O TÍTULO"},
    {66, "066-TÍTULO JÁ EXISTE       (TFC)"},
    {67, "067-DATA DE VENCIMENTO INVÁLIDA PARA PROTESTO"},
    {68, "068-CEP DO SACADO NÃO CONSTA NA TABELA"},
    {69, "069-PRAÇA NÃO ATENDIDA PELO SERVIÇO CARTÓRIO"},
    {70, "070-AGÊNCIA INVÁLIDA"},
    {71, "071-CLIENTE NÃO CADASTRADO"},
    {72, "072-TÍTULO JÁ EXISTE (COB)"},
    {73, "073-TAXA OPERAÇÃO NÃO NUMÉRICA OU ZERADA  (VENDOR)"},
    {74, "074-TÍTULO FORA DE SEQÜÊNCIA"},
    {75, "075-TAXA DE OPERAÇÃO ZERADA   (VENDOR)"},
    {76, "076-EQUALIZAÇÃO NÃO NUMÉRICA OU INVÁLIDA  (VENDOR)"},
    {77, "077-TAXA NEGOCIADA NÃO NUMÉRICA OU ZERADA  (VENDOR)"},
    {78, "078-TÍTULO INEXISTENTE (COB)"},
    {79, "079-OPERAÇÃO NÃO CONCLUIDA"},
    {80, "080-TÍTULO JÁ CADASTRADO"},
    {81, "081-TÍTULO NÃO DESCONTADO"},
    {82, "082-CÓDIGO NÃO PREVISTO"},
    {83, "083-PRORROGAÇÃO / ALTERAÇÃO DE VENCIMENTO INVÁLIDA"},
    {84, "084-MOVIMENTO IGUAL AO CADASTRO DE EXISTÊNCIA DO COB"},
    {85, "085-CÓDIGO OPERAÇÃO COM PCB INVÁLIDO  ( OPERAÇÃO INVÁLIDA P/ CARTEIRA )"},
    {86, "086-ABATIMENTO MAIOR QUE VALOR DO TÍTULO"},
    {87, "087-ALTERAÇÃO DE CARTÓRIO INVÁLIDA"},
    {88, "088-CÓDIGO NÃO PREVISTO"},
    {89, "089-ALTERAÇÃO DE DATA DE PROTESTO INVÁLIDA"},
    {90, "090-MODALIDADE DE VENDOR INVALIDO"},
    {91, "091-PCB CTO INVALIDA"},
    {92, "092-DATA DE OPERAÇÃO CTO INVÁLIDA"},
    {93, "093-BAIXA DE TÍTULO DE OUTRA AGÊNCIA"},
    {94, "094-ENTRADA TÍTULO COBRANÇA DIRETA INVÁLIDA"},
    {95, "095-BAIXA TÍTULO COBRANÇA DIRETA INVÁLIDA"},
    {96, "096-VALOR DO TÍTULO INVÁLIDO"},
    {97, "097-MOEDA INVÁLIDA PARA BANCO CORRESPONDENTE"},
    {98, "098-PCB DO TFC DIVERGEM DA PCB DO COB"},
    {99, "099-INCLUSÃO DE TERCEIRA MOEDA INVÁLIDA"},
};

// The movements and species Citibank and Safra code alike. A movement
// without a code refuses the title; a species without one is "00".
std::string MovimentoCitiSafra(const TLegTitulo& t) {
    // Starting from null makes refusal the default: a movement outside the three cases, such as
    // toRemessaBaixar, reaches CodigoOcorrenciaRemessa without a code. A case added here takes
    // effect for both banks at once.
    const char* codigo = nullptr;
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: codigo = "01"; break;
    case toRemessaConcederAbatimento: codigo = "04"; break;
    case toRemessaProtestar: codigo = "09"; break;
    default: break;
    }
    return CodigoOcorrenciaRemessa(t, codigo);
}

// Two characters in every case, for positions 148 and 149 of both banks' details. edOutros has its
// own code, 07, and is not the same as a species without a case.
const char* EspecieCitiSafra(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil: return "01";
    case edOutros: return "07";
    default: return "00";
    }
}

// Anything but adSim counts as not accepted. The answer is one character, for position 150 in both
// records.
const char* Aceite(const TLegTitulo& t) { return t.AceiteDocumento == adSim ? "A" : "N"; }

// The two zeros are the first and last positions of the file number in the header. Citibank's
// reader passes them as they are; Safra's puts 392 and 394 in a copy.
const TCabecalho400 kCabecalhoCitiSafra{true, " não é um arquivo de retorno de cobrança com layout CNAB400", 0, 0, false};

}  // namespace

// ---- Citibank -----------------------------------------------------------------------------------

// Numbered and printed as Unibanco's unit: modulo 11 of the number in 14,
// the free field "5", code and digit, "00" and the number in 15.
std::string TLegBanco745::CalcularDigitoNossoNumero(TLegTitulo& t) { return TLegBanco409::CalcularDigitoNossoNumero(t); }
std::string TLegBanco745::GetCampoLivreCodigoBarra(TLegTitulo& t) { return TLegBanco409::GetCampoLivreCodigoBarra(t); }

void TLegBanco745::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    TLegBanco409::FormatarBoleto(t, agenciaCodigo, nossoNumero, carteira, especie);
}

bool TLegBanco745::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    // Another layout answers false before the generator runs and leaves linhas as it was. An empty
    // collection in CNAB 400 also answers false, but with linhas emptied.
    return c.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(c, linhas);
}

bool TLegBanco745::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    linhas.clear();
    // Has to come before Items(0), which supplies the header. Without titles nothing is written,
    // not even a header and a trailer.
    if (c.Titulos.Count() == 0) return false;
    const TLegTitulo& p = c.Titulos.Items(0);
    // The beneficiary code takes 27 to 46, the 20 positions Unibanco's header gives to the account
    // and a run of zeros. The parts add up to 394 before the sequence, so a field can grow only if
    // the blanks near the end shrink by as much.
    const std::string h = "01REMESSA01" + FE("COBRANCA", 8) + std::string(7, ' ') + FE(p.Cedente.CodigoCedente, 20) +
                          FE(p.Cedente.Nome, 30) + FC(p.Cedente.ContaBancaria.Banco.GetCodigo(), 3) +
                          FE("CITIBANK", 15) + DataTexto(p.DataProcessamento, "ddmmyy") + "01600" "BPI" +
                          std::string(6 + 280, ' ') + "000001";
    return Remessa400(c, linhas, kCodigo745, GetNomeBanco(), h, [](TLegTitulo& t, int sequencia) {
        const TLegPessoa& s = t.Sacado;
        const TLegEndereco& e = s.Endereco;
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
        // The two zeros at 63 and 64 stand before the 12 places of the title's number, which is
        // why the return reader takes it from 65 to 76.
        d += FE(t.Cedente.CodigoCedente, 20) + FE(t.SeuNumero, 25) + "00" + FC(t.NossoNumero, 12, true);
        d += "000000" "000000" + std::string(13, '0') + "000000" + FE(t.Carteira, 1) + MovimentoCitiSafra(t);
        d += FE(t.NumeroDocumento, 10) + DataTexto(t.DataVencimento, "ddmmyy");
        // The title and the field's name go along with the amount, so that a refusal can say which
        // value of which title is meant. Thirteen digits of cents reach 99,999,999,999.99.
        d += CentsNoCampo(t, t.ValorDocumento, 13, "Valor do documento");
        d += FC(t.Cedente.ContaBancaria.Banco.GetCodigo(), 3) + "00000" + EspecieCitiSafra(t.EspecieDocumento);
        d += Aceite(t) + DataTexto(t.DataDocumento, "ddmmyy") + "00" "00";
        d += CentsNoCampo(t, t.ValorMoraJuros, 13, "Valor de juros") + DataTexto(t.DataDesconto, "ddmmyy");
        d += CentsNoCampo(t, t.ValorDesconto, 13, "Valor do desconto") + CentsNoCampo(t, t.ValorIOF, 13, "Valor do IOF");
        d += CentsNoCampo(t, t.ValorAbatimento, 13, "Valor do abatimento");
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40);
        d += FE(Endereco(e, 40), 40) + FE(e.Bairro, 12) + FC(e.GetCEP(), 8, true) + FE(e.Cidade, 15);
        // The blanks end at 391 and the 9 falls on 394, the place that reason text 89 gives for
        // the type of currency. The sequence then closes the record at 400.
        d += FC(e.GetEstado(), 2, false, ' ') + std::string(40, ' ') + "00" "9" + FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco745::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo745, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco745::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    const std::string nome = LerCabecalhoRetorno400(c, linhas, kCodigo745, GetNomeBanco(), kCabecalhoCitiSafra);
    LerDetalhesRetorno400(c, linhas, kCodigo745, nome, [](const std::string& l, TLegTitulo& t) {
        // Comes first because OcorrenciaOriginal and DataOcorrencia, used further down, are filled
        // by this call. The line's own credit date is not read: the occurrence date is copied in
        // its place.
        LerCamposComunsRetorno400(l, t);
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 65, 76);
        t.Carteira = Sub(l, 108, 108);
        t.TipoOcorrencia = TipoOcorrenciaRetorno400(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.DataCredito = t.DataOcorrencia;
        t.NumeroDocumento = Sub(l, 117, 126);
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 169, 173);
        t.ValorIOF = ValorCampo(l, 215, 227);
        // Twenty positions, room for ten codes of two digits. The title keeps them as one string,
        // and the function called next splits it.
        t.MotivoRejeicaoComando = Sub(l, 302, 321);
        t.DescricaoMotivoRejeicaoComando = VerificaMotivoRejeicaoComando(t.MotivoRejeicaoComando);
    });
    return true;
}

std::string TLegBanco745::VerificaOcorrenciaOriginal(const std::string& codigo) {
    return TextoDoCampo(kOcorrencias745, codigo);
}

// Up to ten two-digit codes: each with a text gives it and a blank.
std::string TLegBanco745::VerificaMotivoRejeicaoComando(const std::string& codigo) {
    std::string r;
    // The test on i + 1 keeps substr from taking half a code: of "16222", 16 and 22 are looked up
    // and the last 2 is dropped. Characters after the twentieth are ignored.
    for (size_t i = 0; i + 1 < codigo.size() && i < 20; i += 2) {
        const std::string par = codigo.substr(i, 2);
        // A blank pair is an unused place. It is skipped and does not end the loop, so a code
        // after it is still read.
        if (par == "  ") continue;
        // A code that is not in the table gives null and leaves no trace in the result. For "1681"
        // both texts come out in file order, and the blank after the last one stays.
        if (const char* texto = TextoDoCodigo(kMotivos745, static_cast<int>(Numero(par)))) r += std::string(texto) + " ";
    }
    return r;
}

// ---- Safra --------------------------------------------------------------------------------------

std::string TLegBanco422::CalcularDigitoNossoNumero(TLegTitulo& t) { return Modulo11(FC(t.NossoNumero, 8), 9); }

std::string TLegBanco422::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    // The 25 digits of the free field are 1 + 4 + 10 + 9 + 1. The beneficiary code and its digit
    // are joined before they are fitted to 10, so the digit keeps the last place of that part.
    return "7" + FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) +
           FC(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente, 10) + FC(t.NossoNumero, 9) + "2";
}

void TLegBanco422::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = t.Cedente.ContaBancaria.CodigoAgencia + "/" + t.Cedente.CodigoCedente;
    nossoNumero = FC(t.NossoNumero, 9) + "-" + t.CalcularDigitoNossoNumero();
    // Prints the last character alone: "03" gives "3". The empty case is tested first because
    // size() - 1 would wrap around on an empty string and substr would throw.
    carteira = t.Carteira.empty() ? "0" : t.Carteira.substr(t.Carteira.size() - 1);
    especie.clear();
}

bool TLegBanco422::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    return c.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(c, linhas);
}

// The trailer carries the count and total of the titles written.
bool TLegBanco422::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    linhas.clear();
    // Ends an empty collection with no lines, before Items(0) is read for the header and before
    // the last title is looked up for the trailer.
    if (c.Titulos.Count() == 0) return false;
    const TLegTitulo& p = c.Titulos.Items(0);
    // Made once because the file number goes into the header, the details and the trailer, at 392
    // to 394 in all three, and the copies have to agree.
    const std::string arquivo = FN(c.NumeroArquivo, 3);
    const std::string h = "01REMESSA01" + FE("COBRANCA", 8) + std::string(7, ' ') + FE(p.Cedente.CodigoCedente, 14) +
                          std::string(6, ' ') + FE(p.Cedente.Nome, 30) +
                          FC(p.Cedente.ContaBancaria.Banco.GetCodigo(), 3) + "BANCO SAFRA" + std::string(4, ' ') +
                          DataTexto(p.DataProcessamento, "ddmmyy") + std::string(291, ' ') + arquivo + "000001";
    // Declared outside the callback, which captures it by reference, because the trailer needs the
    // sum after Remessa400 has gone through the titles.
    rtl::Currency total;
    Remessa400(c, linhas, kCodigo422, GetNomeBanco(), h, [&](TLegTitulo& t, int sequencia) {
        const TLegPessoa& s = t.Sacado;
        const TLegEndereco& e = s.Endereco;
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
        d += FE(t.Cedente.CodigoCedente, 14) + std::string(6, ' ') + FE(t.SeuNumero, 25) + FE(t.NossoNumero, 9);
        d += std::string(30, ' ') + "0" "00" " " "00" + FE(t.Carteira, 1) + MovimentoCitiSafra(t);
        d += FE(t.NumeroDocumento, 10) + DataTexto(t.DataVencimento, "ddmmyy");
        d += CentsNoCampo(t, t.ValorDocumento, 13, "Valor do documento") + FC(cb.Banco.GetCodigo(), 3);
        d += FE(cb.CodigoAgencia, 4) + FC(cb.DigitoAgencia, 1, false, ' ') + EspecieCitiSafra(t.EspecieDocumento);
        d += Aceite(t) + DataTexto(t.DataDocumento, "ddmmyy") + "00" "00";
        d += CentsNoCampo(t, t.ValorMoraJuros, 13, "Valor de juros");
        // A discount date of 0 goes as six blanks, the same width as ddmmyy, so the amounts after
        // it keep their places. Citibank's record sends the date through DataTexto whatever its
        // value.
        d += t.DataDesconto == 0 ? std::string(6, ' ') : DataTexto(t.DataDesconto, "ddmmyy");
        d += CentsNoCampo(t, t.ValorDesconto, 13, "Valor do desconto") + CentsNoCampo(t, t.ValorIOF, 13, "Valor do IOF");
        d += CentsNoCampo(t, t.ValorAbatimento, 13, "Valor do abatimento");
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 40);
        // The district has 10 positions and two blanks after it, where Citibank's has 12, so the
        // postal code begins at 327 in both records.
        d += FE(Endereco(e, 40), 40) + FE(e.Bairro, 10) + "  " + FC(e.GetCEP(), 8, true) + FE(e.Cidade, 15);
        d += FC(e.GetEstado(), 2, false, ' ') + std::string(30 + 7, ' ') + FC(cb.Banco.GetCodigo(), 3) + arquivo;
        d += FN(sequencia, 6);
        // The last step before the line is returned, after the fields that can refuse the title,
        // so the total takes in a value only once its record is complete.
        total += t.ValorDocumento;
        return d;
    });
    // CentsNoCampo takes a title beside the amount. The total belongs to no single title, so the
    // last one is passed; it exists because an empty collection has already returned.
    const TLegTitulo& u = c.Titulos.Items(c.Titulos.Count() - 1);
    // Overwrites the line Remessa400 left last, so it must follow that call. Titles of 100.00 and
    // 250.50 give a count of 2, a total of 35050 cents and sequence 4, for the header, two details
    // and the trailer. The widths are 1 + 367 + 8 + 15 + 3 + 6 = 400.
    linhas.back() = "9" + std::string(367, ' ') + FN(c.Titulos.Count(), 8) + CentsNoCampo(u, total, 15, "Valor total") +
                    arquivo + FN(c.Titulos.Count() + 2, 6);
    return true;
}

bool TLegBanco422::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo422, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

namespace {

// Safra's occurrences by its own codes, those its occurrence texts name
// ("06-LIQUIDAÇÃO NORMAL" ...): the table the unit shared with Citibank's
// read its settlement 06 as data changed, and no paid title was settled.
TTipoOcorrencia TipoOcorrenciaSafra(int codigo) {
    // The payments are 6, 7 (in part), 15 (at the cartório) and 41 (after the title was written
    // off). 42 only takes a title back from the cartório and settles nothing. A number without a
    // case, such as the transfers 4, 5 and 21, gives toRetornoOutrasOcorrencias.
    switch (codigo) {
        case 2: return toRetornoRegistroConfirmado;
        case 3: return toRetornoRegistroRecusado;
        case 6: return toRetornoLiquidado;
        case 7: return toRetornoLiquidadoParcialmente;
        case 9: case 10: return toRetornoBaixado;
        case 11: return toRetornoTituloEmSer;
        case 12: return toRetornoAbatimentoConcedido;
        case 13: return toRetornoAbatimentoCancelado;
        case 14: return toRetornoVencimentoAlterado;
        case 15: return toRetornoLiquidadoEmCartorio;
        case 16: return toRetornoBaixadoFrancoPagamento;
        case 19: return toRetornoRecebimentoInstrucaoProtestar;
        case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
        case 23: return toRetornoEncaminhadoACartorio;
        case 40: return toRetornoBaixaPorProtesto;
        case 41: return toRetornoLiquidado;
        case 42: return toRetornoRetiradoDeCartorio;
        case 43: return toRetornoCustasCartorioDistribuidor;
        case 51: return toRetornoDadosAlterados;
        case 99: return toRetornoRegistroRecusado;
        default: return toRetornoOutrasOcorrencias;
    }
}

}  // namespace

bool TLegBanco422::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // A copy, because the shared form is constant and Citibank's reader uses it with zeros. The
    // two positions set next are where Safra's remittance header also carries the file number.
    TCabecalho400 forma = kCabecalhoCitiSafra;
    forma.numeroDe = 392;
    forma.numeroAte = 394;
    const std::string nome = LerCabecalhoRetorno400(c, linhas, kCodigo422, GetNomeBanco(), forma);
    LerDetalhesRetorno400(c, linhas, kCodigo422, nome, [](const std::string& l, TLegTitulo& t) {
        // Fills OcorrenciaOriginal and DataOcorrencia, from which the type, the text and the
        // credit date below are taken. Moved further down, those three would be built on whatever
        // the title held before.
        LerCamposComunsRetorno400(l, t);
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 71);
        // A single reason of three digits, stored before the next line looks it up: "011" gives
        // "011-NOSSO NÚMERO FORA DA FAIXA".
        t.MotivoRejeicaoComando = Sub(l, 105, 107);
        t.DescricaoMotivoRejeicaoComando = VerificaMotivoRejeicaoComando(t.MotivoRejeicaoComando);
        t.Carteira = Sub(l, 108, 108);
        t.TipoOcorrencia = TipoOcorrenciaSafra(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.DataCredito = t.DataOcorrencia;
        t.NumeroDocumento = Sub(l, 117, 126);
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 169, 172);
        t.Cedente.ContaBancaria.DigitoConta = Sub(l, 173, 173);
        t.ValorIOF = ValorCampo(l, 215, 227);
        t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
    });
    return true;
}

std::string TLegBanco422::VerificaOcorrenciaOriginal(const std::string& codigo) {
    return TextoDoCampo(kOcorrencias422, codigo);
}

std::string TLegBanco422::VerificaMotivoRejeicaoComando(const std::string& codigo) {
    // Takes the whole field as one code, unlike Citibank's function of the same name, which splits
    // it into pairs; a string of several codes is not for this one.
    return TextoDoCampo(kMotivos422, codigo);
}

}  // namespace quarv::legado
