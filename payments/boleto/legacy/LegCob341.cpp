/*
 * Builds bar code fields, boleto texts and 400-character remittance records for bank 341, and
 * reads its 400-character returns back into titles. For a remittance the header comes from the
 * first title, and a callback given to Remessa400 turns one title into one detail record. For a
 * return the header is checked first, then a callback fills one title from one line, using the two
 * Verifica methods to turn codes into texts. AgenciaConta supplies the same nine digits to both
 * check digits and to the free field. The only data kept between calls are two lookup indexes,
 * built on first use and not changed afterwards.
 */
#include "payments/boleto/legacy/LegCob341.h"

#include <array>
#include <iterator>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo341 = "341";

// The occurrence texts, each beginning with its code.
const char* const kOcorrencias341[] = {
    "02-ENTRADA CONFIRMADA",
    "03-ENTRADA REJEITADA (NOTA 20 - TABELA 1)",
    "04-ALTERAÇÃO DE DADOS - NOVA ENTRADA",
    "05-ALTERAÇÃO DE DADOS - BAIXA",
    "06-LIQUIDAÇÃO NORMAL",
    "08-LIQUIDAÇÃO EM CARTÓRIO",
    "09-BAIXA SIMPLES",
    "10-BAIXA POR TER SIDO LIQUIDADO",
    "11-EM SER (SÓ NO RETORNO MENSAL)",
    "12-ABATIMENTO CONCEDIDO",
    "13-ABATIMENTO CANCELADO",
    "14-VENCIMENTO ALTERADO",
    "15-BAIXAS REJEITADAS (NOTA 20 - TABELA 4)",
    "16-INSTRUÇÕES REJEITADAS (NOTA 20 - TABELA 3)",
    "17-ALTERAÇÃO DE DADOS REJEITADOS (NOTA 20 - TABELA 2)",
    "18-COBRANÇA CONTRATUAL - ABATIMENTO E BAIXA BLOQUEADOS(NOTA 20 - TABELA 5)",
    "19-CONFIRMA RECEBIMENTO DE INSTRUÇÃO DE PROTESTO",
    "20-CONFIRMA RECEBIMENTO DE INSTRUÇÃO DE SUSTAÇÃO DE PROTESTO /TARIFA",
    "21-CONFIRMA RECEBIMENTO DE INSTRUÇÃO DE NÃO PROTESTAR",
    "23-PROTESTO ENVIADO A CARTÓRIO/TARIFA",
    "24-INSTRUÇÃO DE PROTESTO REJEITADA / SUSTADA / PENDENTE (NOTA 20 - TABELA 7)",
    "25-ALEGAÇÕES DO SACADO (NOTA 20 - TABELA 6)",
    "26-TARIFA DE AVISO DE COBRANÇA",
    "27-TARIFA DE EXTRATO POSIÇÃO (B40X)",
    "28-TARIFA DE RELAÇÃO DAS LIQUIDAÇÕES",
    "29-TARIFA DE MANUTENÇÃO DE TÍTULOS VENCIDOS",
    "30-DÉBITO MENSAL DE TARIFAS (PARA ENTRADAS E BAIXAS)",
    "32-BAIXA POR TER SIDO PROTESTADO",
    "33-CUSTAS DE PROTESTO",
    "34-CUSTAS DE SUSTAÇÃO",
    "35-CUSTAS DE CARTÓRIO DISTRIBUIDOR",
    "36-CUSTAS DE EDITAL",
    "37-TARIFA DE EMISSÃO DE BLOQUETO/TARIFA DE ENVIO DE DUPLICATA",
    "38-TARIFA DE INSTRUÇÃO",
    "39-TARIFA DE OCORRÊNCIAS",
    "40-TARIFA MENSAL DE EMISSÃO DE BLOQUETO/TARIFA MENSAL DE ENVIO DE DUPLICATA",
    "41-DÉBITO MENSAL DE TARIFAS - EXTRATO DE POSIÇÃO (B4EP/B4OX)",
    "42-DÉBITO MENSAL DE TARIFAS - OUTRAS INSTRUÇÕES",
    "43-DÉBITO MENSAL DE TARIFAS - MANUTENÇÃO DE TÍTULOS VENCIDOS",
    "44-DÉBITO MENSAL DE TARIFAS - OUTRAS OCORRÊNCIAS",
    "45-DÉBITO MENSAL DE TARIFAS - PROTESTO",
    "46-DÉBITO MENSAL DE TARIFAS - SUSTAÇÃO DE PROTESTO",
    "47-BAIXA COM TRANSFERÊNCIA PARA DESCONTO",
    "48-CUSTAS DE SUSTAÇÃO JUDICIAL",
    "51-TARIFA MENSAL REF A ENTRADAS BANCOS CORRESPONDENTES NA CARTEIRA",
    "52-TARIFA MENSAL BAIXAS NA CARTEIRA",
    "53-TARIFA MENSAL BAIXAS EM BANCOS CORRESPONDENTES NA CARTEIRA",
    "54-TARIFA MENSAL  DE LIQUIDAÇÕES NA CARTEIRA",
    "55-TARIFA MENSAL DE LIQUIDAÇÕES EM BANCOS CORRESPONDENTES NA CARTEIRA",
    "56-CUSTAS DE IRREGULARIDADE",
    "57-INSTRUÇÃO CANCELADA(NOTA 20 - TABELA 8)",
};

// The rejection reasons.
const TCodigoTextoLeg kMotivos341[] = {
    {3, "AG. COBRADORA - NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA  PELO CEP OU CEP INVÁLIDO"},
    {4, "ESTADO - SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA VENCIMENTO - PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {7, "VALOR DO TÍTULO - VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {8, "NOME DO SACADO - NÃO INFORMADO OU DESLOCADO"},
    {9, "AGÊNCIA/CONTA - AGÊNCIA ENCERRADA"},
    {10, "LOGRADOURO - NÃO INFORMADO OU DESLOCADO"},
    {11, "CEP\t- CEP NÃO NUMÉRICO"},
    {12, "SACADOR / AVALISTA - NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {13, "ESTADO/CEP - CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {14, "NOSSO NÚMERO - NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {15, "NOSSO NÚMERO - NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {18, "DATA DE ENTRADA - DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {19, "OCORRÊNCIA - OCORRÊNCIA INVÁLIDA"},
    {21, "AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE/ESTADO DA AGÊNCIA DIFERENTE DO ESTADO DO SACADO/AG. COBRADORA NÃO CONSTA NO CADASTRO OU  ENCERRANDO"},
    {22, "CARTEIRA - CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {27, "CGC INAPTO - CGC DO CEDENTE INAPTO"},
    {29, "CÓDIGO EMPRESA - CATEGORIA DA CONTA INVÁLIDA"},
    {35, "VALOR DO IOF - IOF MAIOR QUE 5%"},
    {36, "QTDADE DE MOEDA - QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
    {37, "CGC/CPF DO SACADO - NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {42, "NOSSO NÚMERO - NOSSO NÚMERO FORA DE FAIXA"},
    {52, "AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {53, "AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE  - COBRANÇA MENSAGEM"},
    {54, "DATA DE VENCTO - BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {55, "DEP/BCO CORRESP - CEP NÃO PERTENCE A DEPOSITÁRIA INFORMADA"},
    {56, "DT VENCTO/BCO CORRESP - VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {57, "DATA DE VENCTO - CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
    {60, "ABATIMENTO - VALOR DO ABATIMENTO INVÁLIDO"},
    {61, "JUROS DE MORA - JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {62, "DESCONTO - VALOR DO DESCONTO MAIOR QUE O VALOR DO TÍTULO"},
    {63, "IMPORTÂNCIA POR DIA DE DESCONTO - NÃO PERMITIDO"},
    {64, "EMISSÃO DO TÍTULO - DATA DE EMISSÃO DO TÍTULO INVÁLIDA (VENDOR)"},
    {65, "TAXA FINANCTO - TAXA INVÁLIDA (VENDOR)"},
    {66, "DATA DE VENCTO - INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
    {67, "VALOR/QTIDADE - VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {68, "CARTEIRA - CARTEIRA INVÁLIDA"},
    {98, "FLASH INVÁLIDO - REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO"},
    {99, "FLASH INVÁLIDO - CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
};

// Only two commands have a case of their own; the others take the shared CNAB 400 code, so a
// change to the shared list also reaches this bank.
const char* Movimento341(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaCancelarInstrucaoProtesto: return "18";
    case toRemessaDispensarJuros: return "47";
    default: return MovimentoComum400(t);
    }
}

// The indication and rural variants are folded into their plain kind, and a kind without a case
// goes out as "99". The rural duplicata has no case here, so it is sent as "99" too.
const char* Especie341(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: return "01";
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return "02";
    case edNotaSeguro: return "03";
    case edMensalidadeEscolar: return "04";
    case edRecibo: return "05";
    case edContrato: return "06";
    case edCosseguros: return "07";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return "08";
    case edLetraCambio: return "09";
    case edNotaDebito: return "13";
    default: return "99";
    }
}

// Not an exact inverse of Especie341: a title sent as a rural promissory note goes out as "02" and
// comes back as edNotaPromissoria, because the code no longer carries the difference.
TEspecieDocumento EspecieRetorno341(const std::string& campo) {
    int n;
    // n has a value only when the conversion succeeds, so blank or non-numeric text must leave
    // before the switch reads it.
    if (!rtl::TryStrToInt(rtl::Trim(campo), n)) return edOutros;
    switch (n) {
    case 1: return edDuplicataMercantil;
    case 2: return edNotaPromissoria;
    case 3: return edNotaSeguro;
    case 4: return edMensalidadeEscolar;
    case 5: return edRecibo;
    case 6: return edContrato;
    case 7: return edCosseguros;
    case 8: return edDuplicataServico;
    case 9: return edLetraCambio;
    case 13: return edNotaDebito;
    default: return edOutros;
    }
}

// Codes 4, 5, 10, 15, 18, 21, 24, 25, 47 and 57 have a text in kOcorrencias341 but no case, so
// they come back as toRetornoOutrasOcorrencias. The title's description still tells them apart.
TTipoOcorrencia TipoOcorrencia341(int codigo) {
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    // Payment at a registry office, code 8, is merged with normal payment; only the original code
    // and its text keep the difference.
    case 6:
    case 8: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 16:
    case 17: return toRetornoComandoRecusado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 32: return toRetornoProtestado;
    case 34:
    case 45: return toRetornoDespesasProtesto;
    case 35:
    case 46: return toRetornoDespesasSustacaoProtesto;
    // Fees and costs share one result, whether they are monthly charges (40 to 44) or single ones.
    // Codes 45 and 46 are taken out above for protest and its suspension.
    case 26: case 27: case 28: case 29: case 30: case 33: case 36: case 37: case 38: case 39: case 40: case 41:
    case 42: case 43: case 44: case 48: case 51: case 52: case 53: case 54: case 55:
    case 56: return toRetornoDebitoTarifas;
    default: return toRetornoOutrasOcorrencias;
    }
}

// Agency (4) and account (5) of the title's beneficiary.
std::string AgenciaConta(const TLegTitulo& t) {
    const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
    return FC(cb.CodigoAgencia, 4) + FC(cb.NumeroConta, 5);
}

}  // namespace

std::string TLegBanco341::CalcularDigitoNossoNumero(TLegTitulo& t) {
    // The digit runs over 4 + 5 + 3 + 8 = 20 digits, so it changes with the agency, account and
    // carteira as well as with the number itself.
    return Modulo10(AgenciaConta(t) + FC(t.Carteira, 3) + FC(t.NossoNumero, 8));
}

std::string TLegBanco341::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    // The field holds two check digits: one over agency, account, carteira and number, the other
    // over agency and account alone. Widths add up to the required 25: 3 + 8 + 1 + 9 + 1 + 3.
    return FC(t.Carteira, 3) + FC(t.NossoNumero, 8) + CalcularDigitoNossoNumero(t) + AgenciaConta(t) +
           Modulo10(AgenciaConta(t)) + "000";
}

void TLegBanco341::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    // Prints the beneficiary code and its digit, whereas the free field uses the account number.
    // The return reader fills both from the same positions.
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + "/" + FC(t.Cedente.CodigoCedente, 5) + "-" +
                    t.Cedente.DigitoCodigoCedente;
    // With carteira 109 and number 1234567 the text is "109/01234567-" followed by the digit.
    nossoNumero = FC(t.Carteira, 3) + "/" + FC(t.NossoNumero, 8) + "-" + t.CalcularDigitoNossoNumero();
    carteira = FC(t.Carteira, 3);
    especie.clear();
}

bool TLegBanco341::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    return GerarRemessaCNAB400(c, linhas);
}

bool TLegBanco341::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    // Read before anything is written, so the collection must hold a title. Agency, account and
    // name in the header are those of this first title.
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    // Adjacent literals join at compile time, which gives the first + a std::string on its right
    // to work with. The pieces run to 100 with the file date, then 294 blanks and "000001"
    // complete the 400.
    const std::string h = "0" "1" "REMESSA" "01" + FE("COBRANCA", 15) + FC(cp.CodigoAgencia, 4) + "00" +
                          FC(cp.NumeroConta, 5) + FE(cp.DigitoConta, 1) + std::string(8, ' ') +
                          FE(p.Cedente.Nome, 30) + FC(cp.Banco.GetCodigo(), 3) + FE(cp.Banco.Nome(), 15) +
                          DataTexto(c.DataArquivo, "ddmmyy") + std::string(294, ' ') + "000001";
    return Remessa400(c, linhas, kCodigo341, GetNomeBanco(), h, [](TLegTitulo& t, int sequencia) {
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        // The title goes in together with its code, so the shared helper can relate the two; its
        // result fills 109-110.
        const std::string movimento = CodigoOcorrenciaRemessa(t, Movimento341(t.TipoOcorrencia));
        // Protest "34" with its days when the protest date comes after the due date.
        const int diasProtesto = DiasApos(t, t.DataProtesto, 2, "protesto");
        // The record is built strictly from left to right. Since no line states its positions,
        // inserting or widening a piece moves the rest unless a filler shrinks by as much.
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FC(t.Cedente.NumeroCPFCGC, 14);
        d += FC(cb.CodigoAgencia, 4) + "00" + FC(cb.NumeroConta, 5) + FE(cb.DigitoConta, 1) + std::string(8, ' ');
        // The nosso número lands on 63-70, where the return reader finds it again. The carteira is
        // written at 84-86 but read from 83-85 in a return, so the two layouts can't share one
        // position table.
        d += FE(t.SeuNumero, 25) + FC(t.NossoNumero, 8) + std::string(13, '0') + FC(t.Carteira, 3);
        d += std::string(21, ' ') + "I" + movimento + FE(t.NumeroDocumento, 10) + DataTexto(t.DataVencimento, "ddmmyy");
        d += Cents(t.ValorDocumento, 13) + FC(cb.Banco.GetCodigo(), 3) + "00000" + Especie341(t.EspecieDocumento);
        // An acceptance other than adSim is written as "N".
        d += (t.AceiteDocumento == adSim ? "A" : "N") + DataTexto(t.DataDocumento, "ddmmyy");
        // A std::string is needed for the second "00", as the conditional yields a character
        // pointer and two pointers can't be added. The first pair announces a protest, but its
        // days are not written here.
        d += (diasProtesto > 0 ? "34" : "00") + std::string("00") + Cents(t.ValorMoraJuros, 13);
        // Date and amount of the discount are written independently of each other; a title without
        // a discount must therefore have both at zero.
        d += DataTexto(t.DataDesconto, "ddmmyy") + Cents(t.ValorDesconto, 13) + Cents(t.ValorIOF, 13);
        d += Cents(t.ValorAbatimento, 13) + TipoInscricao(s.TipoInscricao, "01", "02", "03");
        // The name gets 30 characters and 10 blanks, so the address starts at 275. District and
        // city have fields of their own here, so the address holds only street, number and
        // complement.
        d += FC(s.NumeroCPFCGC, 14) + FE(s.Nome, 30) + std::string(10, ' ') + FE(Endereco(s.Endereco, 40), 40);
        d += FE(s.Endereco.Bairro, 12) + FC(s.Endereco.GetCEP(), 8, true, '0') + FE(s.Endereco.Cidade, 15);
        d += FC(s.Endereco.GetEstado(), 2, false, ' ') + std::string(30 + 4, ' ') + "000000";
        // The days at 392-393 complete the "34" written at 157-158: a protest seven days after the
        // due date sends "34" there and "07" here. Both come from diasProtesto and so agree.
        d += FN(diasProtesto, 2) + " " + FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco341::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // RetornoNaoLido makes the handler for 240-character files, which this unit doesn't read;
    // 400-character files go to the method below.
    return LerRetornoPorTamanho(c, linhas, RetornoNaoLido(kCodigo341, GetNomeBanco(), 240, 400), LerRetornoCNAB400);
}

bool TLegBanco341::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The name obtained from the header is handed to the detail reader, which fixes the order of
    // the two calls.
    const std::string nome = LerCabecalhoRetorno400(c, linhas, kCodigo341, GetNomeBanco());
    LerDetalhesRetorno400(c, linhas, kCodigo341, nome, [](const std::string& l, TLegTitulo& t) {
        // Has to come first: the lines below rely on common values such as the occurrence date,
        // and replace some fields with this bank's own positions.
        LerCamposComunsRetorno400(l, t);
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 18, 21);
        // The assignment runs from right to left and puts the same five characters in both fields,
        // skipping the "00" that stands between agency and account.
        t.Cedente.ContaBancaria.NumeroConta = t.Cedente.CodigoCedente = Sub(l, 24, 28);
        t.Cedente.ContaBancaria.DigitoConta = t.Cedente.DigitoCodigoCedente = Sub(l, 29, 29);
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 70);
        t.Carteira = Sub(l, 83, 85);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.TipoOcorrencia = TipoOcorrencia341(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        // Set for whatever occurrence the line reports, so a filled DataBaixa doesn't by itself
        // mean that the title was written off.
        t.DataBaixa = t.DataOcorrencia;
        t.DataVencimento = Data(Campo(l, 147, 152), false);
        t.EspecieDocumento = EspecieRetorno341(Sub(l, 174, 175));
        t.ValorIOF = ValorCampo(l, 215, 227);
        t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
        // 254-266 is the principal the payer paid; the interest and fine
        // paid beside it (267-279) are part of what was paid.
        if (t.ValorPago != rtl::Currency()) t.ValorPago = t.ValorPago + t.ValorMoraJuros;
        t.DataCredito = Data(Campo(l, 296, 301), false);
        t.Sacado.Nome = Sub(l, 325, 354);
        // Only the payer's name is taken from the record, so the kind of registration is set to a
        // neutral value instead of keeping one that was not read.
        t.Sacado.TipoInscricao = tiOutro;
        // Read for accepted titles as well as refused ones; eight blanks give an empty
        // description.
        t.MotivoRejeicaoComando = Sub(l, 378, 385);
        t.DescricaoMotivoRejeicaoComando = VerificaMotivoRejeicaoComando(t.MotivoRejeicaoComando);
    });
    return true;
}

// The code "06" becomes the number 6 and yields "06-LIQUIDAÇÃO NORMAL". Blank, or a code without a
// text, gives an empty string.
std::string TLegBanco341::VerificaOcorrenciaOriginal(const std::string& codigo) {
    if (rtl::TrimView(codigo).empty()) return {};
    const int64_t numero = Numero(codigo);
    // The texts of the codes 0 to 99 by index: the first one beginning "<nn>-".
    static const std::array<const char*, 100> porCodigo = [] {
        // The empty braces set the entries to null, which marks the codes that have no text and is
        // tested at the lookup.
        std::array<const char*, 100> r{};
        // Walking backwards makes the earliest text win if a code should ever appear twice, since
        // it is written last. The prefix search below picks the first match too, so the two ways
        // agree.
        for (auto t = std::rbegin(kOcorrencias341); t != std::rend(kOcorrencias341); ++t) {
            const std::string_view v(*t);
            if (v.size() >= 3 && rtl::IsDigits(v.substr(0, 2)) && v[2] == '-')
                r[static_cast<size_t>((v[0] - '0') * 10 + (v[1] - '0'))] = *t;
        }
        // The lambda is called on the spot and the static keeps its result, so the list is scanned
        // once, with an initialization that C++ makes thread-safe.
        return r;
    }();
    // The bounds check must precede the index, because a number outside 0 to 99 would read beyond
    // the array.
    if (numero >= 0 && numero < 100) {
        const char* texto = porCodigo[static_cast<size_t>(numero)];
        return texto ? texto : std::string();
    }
    // Reached only by numbers outside the array; it compares the text's beginning, including the
    // dash, so a code can't match the start of a longer one.
    const std::string prefixo = FN(numero, 2) + "-";
    for (const char* texto : kOcorrencias341)
        if (std::string_view(texto).starts_with(prefixo)) return texto;
    return {};
}

std::string TLegBanco341::VerificaMotivoRejeicaoComando(const std::string& motivos) {
    std::string r;
    // Eight characters hold up to four codes of two, at 1-2, 3-4, 5-6 and 7-8.
    for (int i = 0; i < 4; ++i) {
        const std::string_view codigo = Campo(motivos, 2 * i + 1, 2 * i + 2);
        // Blank pairs are skipped, not taken as the end, so a code after a gap is still found.
        if (rtl::TrimView(codigo).empty()) continue;
        // From this line to the end of the loop body the name means the index, not the parameter;
        // the Campo call above still reads the parameter. The index is built once, when the first
        // non-blank code arrives.
        static const TIndiceCodigosLeg motivos(kMotivos341);
        // A later known code replaces the text of an earlier one: "0308" gives the text of 8. An
        // unknown code leaves the text found so far.
        if (const char* texto = motivos.Texto(static_cast<int>(Numero(codigo)))) r = texto;
    }
    return r;
}

}  // namespace quarv::legado
