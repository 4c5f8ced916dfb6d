/*
 * Turns HSBC titles into bar code fields, printed texts and remittance files, and fills titles
 * from the bank's returns. GerarRemessa leads to the CNAB 400 writer, with one line per title; the
 * CNAB 240 writer is an entry of its own that checks the layout itself and sets two records per
 * title between file and lot records. LerRetorno picks the 240 or the 400 reader by length, and
 * both read the header before the details. The nosso número is written as ten zero-filled digits
 * throughout, the same ten the check digit is worked out from.
 */
#include "payments/boleto/legacy/LegCob399.h"

#include "payments/boleto/legacy/LegCob001.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/legacy/LegFuncoes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

// The CNAB 240 writer puts this code at the head of its lines, while the CNAB 400 one writes the
// code held by the title's account.
const char* const kCodigo = "399";
const char* const kNome = "HSBC";

// Serves the CNAB 240 remittance alone; the CNAB 400 one asks MovimentoRemessa400BB, so a change
// here doesn't reach it. Two movements share "31". The default falls back on the common CNAB 400
// codes and can be null, so the result has to pass through CodigoOcorrenciaRemessa before it is
// used as text.
const char* Movimento240(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado: return "31";
    default: return MovimentoComum400(t);
    }
}

// Reasons of the CNAB 400 return, found by number. The texts carry no code of their own, since
// VerificaMotivoRejeicaoComando puts the field in front of them.
const TCodigoTextoLeg kRejeicoes400[] = {
    {1, "Valor do desconto não informado/inválido."},
    {2, "Inexistência de agência do HSBC na praça do sacado."},
    {3, "CEP do sacado incorreto ou inválido."},
    {4, "Cadastro do cedente não aceita banco correspondente."},
    {5, "Tipo de moeda inválido."},
    {6, "Prazo de protesto indefinido (não informado)/inválido ou prazo de protesto inferior ao tempo decorrido da "
        "data de vencimento em relação ao envio da instrução de alteração de prazo."},
    {7, "Data do vencimento inválida."},
    {8, "Nosso número (número bancário) utilizado não possui vinculação com a conta cobrança."},
    {9, "Taxa mensal de mora acima do permitido (170%)."},
    {10, "Taxa de multa acima do permitido (10% ao mês)."},
    {11, "Data limite de desconto inválida."},
    {12, "CEP inválido/inexistência de ag. HSBC."},
    {13, "Valor/taxa de multa inválida."},
    {14, "Valor diário da multa não informado."},
    {15, "Quantidade de dias após vencimento para incidência da multa não informada."},
    {16, "Outras irregularidades."},
    {17, "Data de início da multa inválida."},
    {18, "Nosso número (número bancário) já existente para outro título."},
    {19, "Valor do título inválido."},
    {20, "Ausência CEP/Endereço/CNPJ ou Sacador avalista."},
    {21, "Título sem borderô"},
    {22, "Número da conta do cedente não cadastrado."},
    {23, "Instrução não permitida para título em garantia de operação."},
    {24, "Condição de desconto não permitida para título em garantia de operação"},
    {25, "Utilizada mais de uma isntrução de multa"},
    {26, "Ausência do endereço do sacado."},
    {27, "CEP inválido do sacado."},
    {28, "Ausência do CPF/CNPJ do sacado em título com instrução de protesto."},
    {29, "Agência cedente informada inválida."},
    {30, "Número da conta do cedente inválido."},
    {31, "Contrato garantia não cadastrado/inválido."},
    {32, "Tipo de carteira inválido"},
    {33, "Conta corrente do cedente não compatível com o órgão do contratante."},
    {34, "Faixa de aplicação não cadastrada/inválida."},
    {35, "Nosso número (número bancário) inválido."},
    {36, "Data de emissão do título inválida."},
    {37, "Valor do título acima de R$ 5.000.000,00 (Cinco milhões de reais)"},
    {38, "Data de desconto menor que data da emissão."},
    {39, "Espécie inválida."},
    {40, "Ausência no nome do sacador avalista."},
    {41, "Data de início de multa menor que data de emissão."},
    {42, "Quantidade de moeda variável inválida."},
    {43, "Controle do participante inválido."},
    {44, "Nosso número (número bancário) duplicado no mesmo movimento."},
    {45, "Título não aceito para compor a carteira de garantias."},
    {99, "Outros motivos"},
};

// The reasons of a CNAB 240 return that HSBC words otherwise than the bank
// family's table (MotivosRetorno240BB) or adds to it.
const TCodigoTextoLeg kRejeicoes240[] = {
    {7, "Código de convênio inválido ou não cadastrado."},
    {8, "Nosso numero inválido."},
    {34, "Número sequencial inválido."},
    {53, "Controle de participante inválido."},
    {55, "Código documento ou lojista ou filial de entrega inválido."},
    {60, "Contrato Limite Desconto inválido/inexistente."},
    {61, "Valor da proposta abaixo do valor mínimo para operações de desconto."},
    {64, "Número de parcelas incompatíveis."},
    {65, "Existe parcela com erro no carnê."},
    {66, "Contrato de limite desconto inoperante."},
    {67, "Limite insuficiente."},
    {68, "Nosso número não encontrado para reemissão."},
    {69, "Cliente não opera com desconto de duplicatas."},
    {70, "Arquivo não HSBC ou lote duplicado ou seqüência de registro invalida não acrescida de 1."},
    {71, "Contrato Limite em processo de renovação."},
    {72, "Erro no código convênio.."},
    {73, "Rejeitado pela análise de crédito."},
    {74, "Vencimento fora dos limites aprovados."},
    {75, "Cliente possui outra operação em andamento."},
    {76, "Erro somatório de registros do Lote.."},
    {77, "Seqüência de registro inválida não acrescida de 1.."},
    {78, "Erro no somatório de lotes do arquivo.."},
    {79, "Erro na quantidade de registros do arquivo.."},
    {80, "Sem registros trailer/lote/arquivo.."},
    {81, "Títulos abaixo dos parâmetros de valores do HSBC para Desconto."},
    {82, "Cancelamento da operação pelo cliente."},
    {83, "Recusado pela regra de análise.."},
    {84, "Não Aceito Desconto – Enviado Carteira Simples."},
    {85, "Registro predecessor não encontrado.."},
    {86, "Alteração “seu número” e uso empresa não informado.."},
    {87, "Ação Gerencial."},
    {88, "Arquivo fora do padrão registrado no Banco."},
    {89, "Contrato Inoperante para Meios Eletrônicos."},
    {90, "Registro protocolo IED não encontrado ou registro lote não informado.."},
    {91, "Situação do título não permitida para desconto.."},
    {92, "Título reservado para outra operação.."},
    {93, "Horário indisponível para operação de desconto.."},
    {94, "Título já utilizado em outra operação.."},
    {95, "Data de geração do arquivo diferente da data processamento."},
    {96, "Operação não confirmada pelo cliente no Connect Bank."},
    {99, "Outras Irregularidades. Para melhor esclarecimento deste código de rejeição, quando ocorrer, contatar com "
         "a Mesa de Apoio pelo fone: 0800-701-3900."},
};

// Whole days from the due date to a later date in n digits; "more days than
// the field holds" refuses the title rather than being cut.
std::string DiasDepois(const TLegTitulo& t, rtl::TDateTime data, int n, const char* oque) {
    // Callers come here only when the date is later than the due date, so the count isn't
    // negative. `n` is the limit, not a filling width: due on 10 May with protest on 15 May gives
    // "5", and the caller fills it up to its field. With two digits 99 still fits and 100 is
    // refused, with `oque` naming the field in the message.
    const int dias = rtl::DaysBetween(t.DataVencimento, data);
    if (!CabeNoCampo(dias, n)) throw ELegCobranca(MensagemDiasExcedidos(t.NossoNumero, oque));
    return std::to_string(dias);
}

// Of the CNAB 240 records: agency, account and their digits, zero-filled.
std::string ContaCNAB240(const TLegContaBancaria& cb) {
    // 5 + 1 + 12 + 1 = 19 positions, which must stay as they are: the return header is read back
    // at the same columns, 53 to 71.
    return FC(cb.CodigoAgencia, 5) + FC(cb.DigitoAgencia, 1) + FC(cb.NumeroConta, 12) + FC(cb.DigitoConta, 1);
}

}  // namespace

// The number is brought to ten digits before the sum, so a short one gets the same digit with or
// without its leading zeros. Bar code, printed text and both remittances write those same ten
// digits beside it; another width in one of them would part the number from its digit.
std::string TLegBanco399::CalcularDigitoNossoNumero(TLegTitulo& t) { return Modulo11(FC(t.NossoNumero, 10), 7); }

// The bar code needs the beneficiary code's digit: a title without one is refused.
std::string TLegBanco399::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const std::string& digito = t.Cedente.DigitoCodigoCedente;
    // Checked before anything is joined: with an empty digit the free field would come out one
    // position short.
    if (rtl::Trim(digito).empty()) throw ELegCobranca("Informe o dígito do código do cedente");
    // 10 + 1 + 10 + 1 + 3 make the 25 positions of the free field. The substr calls hold each
    // digit to one position, so a longer text can't push the rest along.
    return FC(t.NossoNumero, 10) + t.CalcularDigitoNossoNumero().substr(0, 1) + FC(t.Cedente.CodigoCedente, 10) +
           digito.substr(0, 1) + "00" "1";
}

void TLegBanco399::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    // Agency, code and digit are printed as the title holds them, with no filling, unlike the
    // nosso número below.
    agenciaCodigo = t.Cedente.ContaBancaria.CodigoAgencia + "-" + t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente;
    especie.clear();
    carteira = FE(t.Carteira, 3);
    nossoNumero = FC(t.NossoNumero, 10) + "-" + t.CalcularDigitoNossoNumero();
}

bool TLegBanco399::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    return GerarRemessaCNAB400(c, linhas);
}

bool TLegBanco399::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // Both lengths have a reader here; the first line decides which one runs.
    return LerRetornoPorTamanho(c, linhas, LerRetornoCNAB240, LerRetornoCNAB400);
}

// ---- CNAB 400 -------------------------------------------------------------------------

// The nosso número goes zero-filled on the left, as the bar code and the
// digit beside it take it.
bool TLegBanco399::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    // The first 46 positions hold the record mark, the service and the account, the name runs from
    // 47 to 76, and the file's date ends at 100. "LANCV08" closes at 117 and 277 blanks reach 394.
    // The beneficiary and account are the first title's and stand for the whole file.
    const std::string h = "01REMESSA01" + FE("COBRANCA", 8) + std::string(7, ' ') + "0" +
                          FC(cp.CodigoAgencia, 4, false, ' ') + "55" + FE(cp.NumeroConta, 10) +
                          FC(cp.DigitoConta, 1, false, ' ') + "  " + FE(p.Cedente.Nome, 30) +
                          FC(cp.Banco.GetCodigo(), 3) + FE(kNome, 15) + DataTexto(c.DataArquivo, "ddmmyy") +
                          "01600" "BPI" "  " "LANCV08" + std::string(277, ' ') + "000001";
    return Remessa400(c, linhas, kCodigo, kNome, h, [](TLegTitulo& t, int sequencia) {
        // Built before the record, so a movement the bank has no code for stops the title before
        // any field is joined.
        const std::string movimento = CodigoOcorrenciaRemessa(t, MovimentoRemessa400BB(t.TipoOcorrencia));
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        // One flag governs two fields far apart, the instruction at 157-158 and the days at
        // 392-393, and they must agree: "75" with a number of days, or "00" with two blanks. A
        // protest date that is unset, or not after the due date, means no protest.
        const bool protesto = t.DataProtesto > t.DataVencimento;
        const std::string dias = protesto ? FE(DiasDepois(t, t.DataProtesto, 2, "protesto"), 2) : "  ";
        std::string d;
        d.reserve(400);
        // Up to 73 the record names the beneficiary and the title: registration to 17, agency at
        // 19-22, account at 25-34, its digit at 35, the title's own number at 38-62, the nosso
        // número at 63-72 and its digit at 73. LerRetornoCNAB400 reads agency, account and both
        // numbers at these same columns.
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FCDigitos(t.Cedente.NumeroCPFCGC, 14);
        d += "0" + FC(cb.CodigoAgencia, 4) + "55" + FE(cb.NumeroConta, 10) + FC(cb.DigitoConta, 1, false, ' ') + "  ";
        d += FE(t.SeuNumero, 25) + FC(t.NossoNumero, 10) + t.CalcularDigitoNossoNumero().substr(0, 1);
        // Two runs of six nines and eleven zeros take 74 to 107, which leaves the "1" at 108 and
        // the movement at 109-110.
        d += "999999" + std::string(11, '0') + "999999" + std::string(11, '0') + "1" + movimento;
        d += FE(t.NumeroDocumento, 10) + DataTexto(t.DataVencimento, "ddmmyy");
        d += CentsNoCampo(t, t.ValorDocumento, 13, "valor") + FC(cb.Banco.GetCodigo(), 3) + "0000" "0";
        d += std::string(EspecieRemessa400BB(t.EspecieDocumento)) + (t.AceiteDocumento == adSim ? "A" : "N");
        d += DataTexto(t.DataDocumento, "ddmmyy") + (protesto ? "75" : "00") + "00";
        d += CentsNoCampo(t, t.ValorMoraJuros, 13, "juros") + DataTexto(t.DataDesconto, "ddmmyy");
        d += CentsNoCampo(t, t.ValorDesconto, 13, "desconto") + CentsNoCampo(t, t.ValorIOF, 13, "IOF");
        d += CentsNoCampo(t, t.ValorAbatimento, 13, "abatimento");
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FCDigitos(s.NumeroCPFCGC, 14) + FE(s.Nome, 40);
        // The address is built for 38 positions, and two blanks complete the 40 it takes up to
        // 314.
        d += FE(Endereco(s.Endereco, 38), 38) + "  " + FE(s.Endereco.Bairro, 12) + FC(s.Endereco.GetCEP(), 8, true);
        d += FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ') + std::string(40, ' ');
        // The days take 392-393, the "9" stands at 394 and the sequence fills 395-400, which
        // completes the record's 400 positions.
        d += dias + "9" + FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco399::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    TCabecalho400 forma;
    forma.tamanhoPrimeiro = true;
    forma.naoRetorno = " não é um arquivo de retorno de cobrança com layout CNAB400";
    // The file number of a return stands at 389-393, a stretch the remittance header leaves blank.
    forma.numeroDe = 389;
    forma.numeroAte = 393;
    // Must come before the details: it reads the header, and the name it returns is passed on to
    // the detail reader.
    const std::string nome = LerCabecalhoRetorno400(c, linhas, kCodigo, kNome, forma);
    LerDetalhesRetorno400(c, linhas, kCodigo, nome, [](const std::string& l, TLegTitulo& t) {
        // Fills the occurrence code and date that the lines below take from the title, so it has
        // to stay first.
        LerCamposComunsRetorno400(l, t);
        TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        cb.CodigoAgencia = Sub(l, 19, 22);
        cb.NumeroConta = Sub(l, 25, 34);
        cb.DigitoConta = Sub(l, 35, 35);
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 72);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        // The type comes from the pack's common CNAB 400 codes and the text from the bank family's
        // table, two separate lookups on one field.
        t.TipoOcorrencia = TipoOcorrenciaRetorno400(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        t.DataCredito = t.DataOcorrencia;
        t.NumeroDocumento = Sub(l, 117, 126);
        t.EspecieDocumento = EspecieDocumentoRetorno(static_cast<int>(Numero(Sub(l, 174, 175))));
        t.MotivoRejeicaoComando = Sub(l, 302, 303);
        // Two blanks mean no reason was given, and the description stays empty instead of becoming
        // a code with nothing behind it.
        t.DescricaoMotivoRejeicaoComando =
            t.MotivoRejeicaoComando == "  " ? std::string() : VerificaMotivoRejeicaoComando(t.MotivoRejeicaoComando);
        t.Sacado.Nome = Sub(l, 347, 376);
    });
    return true;
}

std::string TLegBanco399::VerificaOcorrenciaOriginal(const std::string& codigo) {
    // Blank is answered here, before the table is searched, so a detail without an occurrence gets
    // an empty text.
    if (codigo == "  ") return {};
    // The texts are Banco do Brasil's.
    return TextoDoCampo(OcorrenciasRetorno400BB(), codigo);
}

std::string TLegBanco399::VerificaMotivoRejeicaoComando(const std::string& codigo) {
    // The lookup gives null for a code outside the table, and the test below turns that into an
    // empty text, since joining a null pointer to a string is undefined. "03" gives "03 - CEP do
    // sacado incorreto ou inválido." and "50", not in the table, gives "50 - ". The field itself
    // goes in front, so its leading zero is kept.
    const char* texto = TextoDoCodigo(kRejeicoes400, static_cast<int>(Numero(codigo)));
    return codigo + " - " + (texto ? texto : "");
}

// The codes are HSBC's own and can't be shared with other units: 10 is a services bill here and a
// bill of exchange in Bicbanco's remittance. A number without a case, 4 for one, becomes edOutros.
TEspecieDocumento TLegBanco399::EspecieDocumentoRetorno(int codigo) {
    switch (codigo) {
    case 1: return edDuplicataMercantil;
    case 2: return edNotaPromissoria;
    case 3: return edNotaSeguro;
    case 5: return edRecibo;
    case 10: return edDuplicataServico;
    default: return edOutros;
    }
}

// ---- CNAB 240 -------------------------------------------------------------------------

bool TLegBanco399::GerarRemessaCNAB240(TLegCobranca& c, std::vector<std::string>& linhas) {
    // Cleared before the checks, so a refusal up here leaves the caller an empty list and not the
    // lines of an earlier run.
    linhas.clear();
    // Has to come before the first title is taken below, since the file and lot headers are made
    // from it.
    if (c.Titulos.Count() == 0) throw ELegCobranca("Não há títulos para gerar remessa");
    if (c.LayoutArquivo != laCNAB240)
        throw ELegCobranca("CNAB240 é o único layout disponível para o banco 399 - HSBC");
    const TLegTitulo& p = c.Titulos.Items(0);
    ChecarBancoDoTitulo240(p, kCodigo, kNome);
    const TLegCedente& ced = p.Cedente;
    // Type and code are worked out once for the two header records, so file and lot name the same
    // beneficiary.
    const std::string tipo = TipoInscricao(ced.TipoInscricao, "1", "2", "3");
    const std::string codigo = FC(ced.CodigoCedente, 10) + FC(ced.DigitoCodigoCedente, 1);
    // File header, record type 0: registration at 18-32, beneficiary code and digit at 42-52,
    // account at 53-71, name at 73-102. LerRetornoCNAB240 expects the same columns in a return.
    // The date and time of the file end at 157 and its number at 163.
    std::string h = std::string(kCodigo) + "0000" "0" + std::string(9, ' ') + tipo + FCDigitos(ced.NumeroCPFCGC, 14);
    h += "COBCNAB" "00" + codigo + ContaCNAB240(ced.ContaBancaria) + " " + FE(ced.Nome, 30) + FE(kNome, 30);
    h += std::string(10, ' ') + "1" + DataTexto(c.DataArquivo, "ddmmyyyy") + DataTexto(c.DataArquivo, "hhnnss");
    h += FN(c.NumeroArquivo, 6) + "010" "00000" "N" + std::string(11, ' ') + "N" + std::string(7 + 20 + 29, ' ');
    linhas.push_back(h);
    // Lot header, record type 1. The registration number has 15 positions here against 14 in the
    // file header, so what follows is not in the same columns: the account, at 53 there, starts at
    // 54 in this record.
    std::string l = std::string(kCodigo) + "0001" "1" "R" "01" "00" "010" " " + tipo + FCDigitos(ced.NumeroCPFCGC, 15);
    l += "COB" + std::string(4, ' ') + "00" + codigo + ContaCNAB240(ced.ContaBancaria) + " " + FE(ced.Nome, 30);
    l += std::string(80, ' ') + FN(c.NumeroArquivo, 8) + DataTexto(c.DataArquivo, "ddmmyyyy") + std::string(8, '0');
    l += std::string(33, ' ');
    linhas.push_back(l);
    const int n = c.Titulos.Count();
    for (int i = 0; i < n; ++i) {
        TLegTitulo& t = c.Titulos.Items(i);
        // The check above covered the first title only; each one is checked again before its
        // records are added. If one is refused here, the headers and earlier titles are already in
        // linhas, so the list counts only when the call returns.
        ChecarBancoDoTitulo240(t, kCodigo, kNome);
        const std::string movimento = CodigoOcorrenciaRemessa(t, Movimento240(t.TipoOcorrencia));
        // Left without a value on purpose of the switch: each case sets it and the default throws,
        // so it can't be read unset.
        const char* emissao;
        switch (t.EmissaoBoleto) {
        case ebBancoEmite: emissao = "11"; break;
        case ebClienteEmite: emissao = "22"; break;
        case ebBancoReemite: emissao = "41"; break;
        case ebBancoNaoReemite: emissao = "52"; break;
        default:
            throw ELegCobranca(
                Fmt("Identificação inválida de emissão de boleto em remessa - Nosso número: %s / Seu número: %s",
                    {t.NossoNumero, t.SeuNumero}));
        }
        const rtl::TDateTime venc = t.DataVencimento;
        // An amount of zero counts as no interest or no discount, and the date beside it is then
        // not sent at all.
        const bool juros = t.ValorMoraJuros > rtl::Currency(), desconto = t.ValorDesconto > rtl::Currency();
        const bool protesto = t.DataProtesto > venc, baixa = t.DataBaixa > venc;
        const std::string ini = std::string(kCodigo) + "0001" "3";
        // Segment P. The records of a lot are numbered in one run, two to a title: the first title
        // has 1 and 2, the second 3 and 4. The Q record below uses 2 * i + 2 and must follow its P
        // at once.
        std::string sp = ini + FN(2 * i + 1, 5) + "P" " " + movimento + FC(t.Cedente.ContaBancaria.CodigoAgencia, 5);
        sp += FC(t.Cedente.ContaBancaria.DigitoAgencia, 1) + FC(t.Cedente.ContaBancaria.NumeroConta, 12);
        sp += FC(t.Cedente.ContaBancaria.DigitoConta, 1) + " " + FC(t.NossoNumero, 10);
        sp += t.CalcularDigitoNossoNumero().substr(0, 1) + std::string(9, ' ') + "1" "1" "1" + emissao;
        sp += FE(t.SeuNumero, 15) + DataTexto(venc, "ddmmyyyy") + CentsNoCampo(t, t.ValorDocumento, 15, "valor");
        sp += "00000" " " "98" + std::string(t.AceiteDocumento == adSim ? "A" : "N") +
              DataTexto(t.DataDocumento, "ddmmyyyy");
        // Both arms have 24 positions, one of code, 8 of date and 15 of amount, so the fields
        // after them stay in place whether the title has interest or not. The discount below works
        // alike, with "0" as its empty code.
        sp += juros ? "1" + DataTexto(t.DataMoraJuros, "ddmmyyyy") + CentsNoCampo(t, t.ValorMoraJuros, 15, "juros")
                    : "3" + std::string(8 + 15, '0');
        sp += desconto ? "1" + DataTexto(t.DataDesconto, "ddmmyyyy") + CentsNoCampo(t, t.ValorDesconto, 15, "desconto")
                       : "0" + std::string(8 + 15, '0');
        sp += CentsNoCampo(t, t.ValorIOF, 15, "IOF") + CentsNoCampo(t, t.ValorAbatimento, 15, "abatimento");
        sp += FE(t.SeuNumero, 25);
        // Three positions either way: protest 5 days after the due date gives "105", and no
        // protest gives "300".
        sp += protesto ? "1" + FC(DiasDepois(t, t.DataProtesto, 2, "protesto"), 2) : "300";
        // Four positions: a write-off 30 days after the due date gives "1030", and none gives
        // "2000".
        sp += baixa ? "1" + FC(DiasDepois(t, t.DataBaixa, 3, "baixa"), 3) : "2000";
        sp += "09" + std::string(10, '0') + " ";
        linhas.push_back(sp);
        const TLegPessoa& s = t.Sacado;
        // Segment Q, the payer. It repeats the movement of its P record, so the two always ask the
        // bank for the same thing.
        std::string sq = ini + FN(2 * i + 2, 5) + "Q" " " + movimento + TipoInscricao(s.TipoInscricao, "1", "2", "9");
        sq += FCDigitos(s.NumeroCPFCGC, 15) + FE(s.Nome, 40) + FE(Endereco(s.Endereco, 38), 38) + "  ";
        sq += FE(s.Endereco.Bairro, 15) + FC(s.Endereco.GetCEP(), 8, true) + FE(s.Endereco.Cidade, 15);
        sq += FC(s.Endereco.GetEstado(), 2, false, ' ') + "0" + std::string(15, '0') + std::string(40 + 3 + 20 + 8, ' ');
        linhas.push_back(sq);
    }
    // The lot's count takes in its own header and trailer besides two records per title: 3 titles
    // give 2 * 3 + 2 = 8.
    linhas.push_back(std::string(kCodigo) + "0001" "5" + std::string(9, ' ') + FN(2 * n + 2, 6) +
                     std::string(6 + 17, '0') + std::string(23, ' ') + std::string(6 + 17, '0') +
                     std::string(31 + 117, ' '));
    // The file's count adds the file header and this trailer: 10 for the same 3 titles. The
    // "000001" before it is the single lot this writer makes.
    linhas.push_back(std::string(kCodigo) + "9999" "9" + std::string(9, ' ') + "000001" + FN(2 * n + 4, 6) +
                     std::string(6 + 205, ' '));
    return true;
}

// Lines other than segments T and U (another segment, a second lot's
// records) are passed over.
bool TLegBanco399::LerRetornoCNAB240(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // Emptied before anything is checked, so a return that is refused doesn't leave the titles of
    // an earlier one behind.
    c.Titulos.Clear();
    // Needed before the first line is taken as the header below.
    if (linhas.empty()) throw ELegCobranca("O retorno está vazio. Não há dados para processar");
    LerCabecalhoRetorno240(c, linhas, kCodigo, kNome);
    const std::string& h = linhas[0];
    // The beneficiary is read once, from the file header, and handed to the segment reader for the
    // titles it makes; the T lambda below sets no beneficiary field.
    TLegCedente ced;
    ced.ContaBancaria.Banco.SetCodigo(kCodigo);
    ced.TipoInscricao = LerTipo(Sub(h, 18, 18), "1", "2");
    ced.NumeroCPFCGC = Sub(h, 19, 32);
    // Going through a number drops the leading zeros: "0000012345" becomes "12345". Agency and
    // account are kept as they stand in the file.
    ced.CodigoCedente = std::to_string(Numero(Sub(h, 42, 51)));
    ced.DigitoCodigoCedente = Sub(h, 52, 52);
    ced.ContaBancaria.CodigoAgencia = Sub(h, 53, 57);
    ced.ContaBancaria.DigitoAgencia = Sub(h, 58, 58);
    ced.ContaBancaria.NumeroConta = Sub(h, 59, 70);
    ced.ContaBancaria.DigitoConta = Sub(h, 71, 71);
    ced.Nome = rtl::Trim(Sub(h, 73, 102));
    // The lambda reads segment T, which holds the title and its payer, and LerSegmentoURetorno240
    // is the reader given for segment U.
    LerSegmentosRetorno240(
        c, linhas, ced,
        [](const std::string& l, TLegTitulo& t) {
            t.TipoOcorrencia = TipoOcorrenciaRetorno240BB(static_cast<int>(Numero(Sub(l, 16, 17))));
            // Ten positions, the number without its check digit, in the same columns where segment
            // P writes it.
            t.NossoNumero = Sub(l, 38, 47);
            t.DataVencimento = Data(Sub(l, 74, 81), true);
            t.ValorDocumento = ValorDoTitulo(l, 82, 96, t);
            t.SeuNumero = Sub(l, 106, 130);
            t.Sacado.TipoInscricao = LerTipo(Sub(l, 133, 133), "1", "2");
            t.Sacado.NumeroCPFCGC = Sub(l, 134, 148);
            t.Sacado.Nome = rtl::Trim(Sub(l, 149, 188));
            t.ValorDespesaCobranca = ValorCampo(l, 199, 213);
            // Ten positions, room for five two-digit reasons; the raw field is kept and also
            // turned into text.
            t.MotivoRejeicaoComando = Sub(l, 214, 223);
            t.DescricaoMotivoRejeicaoComando = VerificaMotivoRejeicaoComandoCNAB240(t.MotivoRejeicaoComando);
        },
        LerSegmentoURetorno240);
    return true;
}

std::string TLegBanco399::VerificaMotivoRejeicaoComandoCNAB240(const std::string& motivos) {
    // The field is passed whole, and HSBC's table goes along so that its wordings are known to the
    // shared lookup.
    return MotivosRetorno240BB(motivos, kRejeicoes240);
}

}  // namespace quarv::legado
