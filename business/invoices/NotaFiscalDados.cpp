#include "business/invoices/NotaFiscalDados.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unordered_map>

#include "business/invoices/CFOPDados.h"
#include "business/invoices/TextosNotaFiscal.h"
#include "business/tax/ImpFiscaisDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnConversao.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TIBSQL;
using rtl::Currency;
using V = TValorExato;

namespace {

const TTipoNotaFiscal Tipos[] = {
    {"Venda", 'S', "VENDAS", "CLIENTE", "venda", "VENDA"},
    {"Devolução", 'S', "DEVOLUCAO_FORNECEDOR", "FORNECEDOR", "devolucao", "DEVOLUÇÃO"},
    {"Devolução Simbólica", 'S', "DEVOLUCAO_FORNECEDOR", "FORNECEDOR", "devolucao_simbolica", "DEVOLUÇÃO SIMBÓLICA"},
    {"Transferência (Saída)", 'S', "TRANSFERENCIA", "PESSOA", "transferencia_saida", "TRANSFERÊNCIA"},
    {"Remessa", 'S', "TRANSFERENCIA", "PESSOA", "remessa", "REMESSA A VENDER"},
    {"Entrada / Compra", 'E', "COMPRAS", "FORNECEDOR", "entrada_compra", "COMPRA"},
    {"Entrada / Devolução", 'E', "COMPRAS", "FORNECEDOR", "entrada_devolucao", "DEVOLUÇÃO DE VENDA"},
    {"Entrada / Retorno de Remessa", 'E', "COMPRAS", "FORNECEDOR", "retorno_remessa", "RETORNO DE REMESSA A VENDER"},
    {"Conta a Receber", 'S', "VENDAS", "CLIENTE", "conta_receber", "VENDA"},
    {"Troca", 'E', "TROCAS", "CLIENTE", "troca", "DEVOLUÇÃO PARA TROCA"},
    {"Entrega", 'S', "ENTREGA", "DESTINATARIO", "entrega", "VENDA"},
};

bool modeloValido(const std::string& m) {
    return m == "01" || m == "55" || m == "3A" || m == "02" || m == "65" || m == "3R";
}

std::string texto(const db::TField* f) { return f && !f->IsNull() ? f->AsString() : std::string(); }

Currency moeda(const db::TField* f) { return f && !f->IsNull() ? f->AsCurrency() : Currency(); }

V exato(const db::TField* f) {
    if (!f || f->IsNull()) return {};
    if (f->DataType() == db::TFieldType::ftFloat) return V::Decimal(f->AsFloat());
    if (f->DataType() == db::TFieldType::ftInteger || f->DataType() == db::TFieldType::ftSmallint ||
        f->DataType() == db::TFieldType::ftLargeint)
        return V(static_cast<int>(f->AsLargeInt()));
    return V(f->AsCurrency());
}

// A statement query whose parameter values stay in place for the next
// statement with a parameter of the same name; each text is prepared once.
class TComando {
public:
    TComando(db::TIBDatabase* bd, db::TIBTransaction* tr) : FBd(bd), FTr(tr) {}
    db::TParam& operator[](const std::string& nome) { return FValores.try_emplace(nome, nome).first->second; }
    void Limpar() { FValores.clear(); }
    void Executar(const std::string& sql) {
        auto& q = FPreparados[sql];
        if (!q) {
            q = std::make_unique<TIBSQL>(FBd, FTr);
            q->SQL().SetText(sql);
            q->Prepare();
        }
        db::TParams& ps = q->Params();
        for (int i = 0; i < ps.Count(); ++i) {
            db::TParam* p = ps[i];
            auto it = FValores.find(p->Name());
            if (it == FValores.end())
                p->Clear();
            else
                p->AssignParam(it->second);
        }
        q->ExecQuery();
        q->Close();
    }

private:
    db::TIBDatabase* FBd;
    db::TIBTransaction* FTr;
    std::map<std::string, db::TParam> FValores;
    std::unordered_map<std::string, std::unique_ptr<TIBSQL>> FPreparados;
};

std::string insercao(const std::string& tabela, const std::vector<std::pair<std::string, std::string>>& colunas) {
    std::string c, v;
    for (const auto& [col, par] : colunas) {
        c += (c.empty() ? "" : ", ") + col;
        v += (v.empty() ? "" : ", ") + (par == "null" ? std::string("null") : ":" + (par.empty() ? col : par));
    }
    return "insert into " + tabela + " (" + c + ") values (" + v + ")";
}

std::vector<std::pair<std::string, std::string>> colunas(std::initializer_list<const char*> nomes) {
    std::vector<std::pair<std::string, std::string>> r;
    for (const char* n : nomes) r.emplace_back(n, "");
    return r;
}

// The barcode rule: a GTIN with a valid check digit and a GS1 prefix of
// goods in circulation goes to GTIN, anything else to CODIGO_BARRAS.
void codigoBarras(const std::string& codigo, std::string& gtin, std::string& barras) {
    gtin.clear();
    barras.clear();
    std::string c = rtl::Trim(codigo);
    if (rtl::Length(c) < 3) c.clear();
    if (!c.empty() && ManterCaracteres(c, "0123456789") == c && ValidarGTIN(c) && ValidarPrefixoGTIN(c))
        gtin = c;
    else
        barras = c;
}

std::string doisDigitos(int tipo) { return tipo == 99 ? "99" : rtl::Format("%2.2d", {tipo}); }

}  // namespace

const TTipoNotaFiscal& TipoNotaFiscal(int TipoNF) {
    if (TipoNF < 0 || TipoNF > 10) throw rtl::Exception("Tipo de Nota Fiscal inválido");
    return Tipos[TipoNF];
}

int ClasseModelo(const std::string& Modelo) {
    const std::string m = rtl::Trim(Modelo);
    if (m == "01" || m == "55") return 0;
    if (m == "02" || m == "65" || m == "69") return 1;
    if (m == "3R" || m == "03" || m == "3A" || m == "3E") return 2;
    return -1;
}

// ---- Origins ------------------------------------------------------------------

TOrigens::TOrigens(int TipoNF, const std::vector<std::string>& Origens) : FTexto(TipoNF == 8) {
    for (const std::string& o : Origens) {
        const std::string t = rtl::Trim(o);
        if (FTexto) {
            FValores.push_back(t);
            continue;
        }
        int n = 0;
        if (!rtl::TryStrToInt(t, n)) throw rtl::EConvertError("'" + o + "' não é um número de documento válido");
        FValores.push_back(rtl::IntToStr(n));
    }
}

std::string TOrigens::ListaParametros() const {
    std::string r;
    for (size_t i = 0; i < FValores.size(); ++i) r += (i ? ", :ORIGEM_" : ":ORIGEM_") + std::to_string(i + 1);
    return "(" + r + ")";
}

void TOrigens::Atribuir(db::TParams& Params) const {
    for (size_t i = 0; i < FValores.size(); ++i) {
        db::TParam* p = Params.FindParam("ORIGEM_" + std::to_string(i + 1));
        if (!p) continue;
        if (FTexto)
            p->SetAsString(FValores[i]);
        else
            p->SetAsInteger(std::stoi(FValores[i]));
    }
}

std::string TOrigens::Lista() const {
    std::string r;
    for (const std::string& v : FValores) r += (r.empty() ? "" : ", ") + v;
    return r;
}

// ---- Settings -------------------------------------------------------------------

struct TDMNotaFiscal::TConfig {
    TCFOPSubstituicao CFOPST;
    int OrigemTributos = 0;
    bool ReversoDeson = true, ReversoST = true, ReversoIPI = true;
    V DescontoSuframa;
    bool RecalcularValorUnitario = true, AgruparItens = true, AgruparItensValorUnitario = true;
    bool ValidarIEHabilitada = true;
    int CRT = 3;
    bool AbaterDeson = true, AbaterICMS = true;
    int MostrarUnidades = 0;
    bool STConsumidorFinal = true, ConverterCSTNaoContribuinte = true;
    std::string CodAjusteVinculada;
    int ModoISSQN = 0;
    bool SepararTelefone = true;
    int Texto5929 = 0;
    bool PagamentoComRecebedor = false;
};

void TDMNotaFiscal::lerConfiguracoes() {
    TConfig& c = *FConfig;
    db::TIBDatabase* bd = FBancoDados;
    auto inteiro = [bd](const std::string& k, int d) { return LerConfiguracaoInt(k, d, true, bd); };
    auto logico = [bd](const std::string& k, bool d) { return LerConfiguracaoBool(k, d, true, bd); };
    auto textoCfg = [bd](const std::string& k, const std::string& d) {
        std::string v;
        LerConfiguracao(k, d, true, v, bd);
        return v;
    };
    for (int n = 0; n < 12; ++n) c.CFOPST.Interno[n] = inteiro("notafiscal.cfop_st_" + std::to_string(n), 5405);
    c.CFOPST.Interestadual00 = inteiro("notafiscal.cfop_st_0_1", 6404);
    c.OrigemTributos = inteiro("impostos.origem_tributos", 0);
    c.ReversoDeson = logico("notafiscal.calculo_reverso_deson_icms", true);
    c.ReversoST = logico("notafiscal.calculo_reverso_icms_st", true);
    c.ReversoIPI = logico("notafiscal.calculo_reverso_ipi", true);
    const std::string suframa = textoCfg("notafiscal.desconto_adicional_suframa", "0,00");
    try {
        c.DescontoSuframa = V::Texto(suframa);
    } catch (const rtl::EConvertError&) {
        c.DescontoSuframa = V();
    }
    c.RecalcularValorUnitario = logico("notafiscal.recalcular_valor_unitario_nfe", true);
    c.AgruparItens = logico("notafiscal.agrupar_itens", true);
    c.AgruparItensValorUnitario = logico("notafiscal.agrupar_itens_valor_unitario", true);
    c.ValidarIEHabilitada = logico("notasfiscais.validar_ie_habilitada", true);
    c.CRT = inteiro("parametros.crt", 3);
    if (c.CRT < 1 || c.CRT > 4) c.CRT = 3;
    c.AbaterDeson = logico("impostos.abater_icms_deson_basecalc_pis_cofins", true);
    c.AbaterICMS = logico("impostos.abater_icms_basecalc_pis_cofins", true);
    c.MostrarUnidades = inteiro("notafiscal.mostrar_unidades_informacoes_complementares", 0);
    c.STConsumidorFinal = logico("impostos.icms.st.consumidor_final", true);
    c.ConverterCSTNaoContribuinte = logico("impostos.icms.converter_cst_nao_contribuinte", true);
    c.CodAjusteVinculada = textoCfg("efd_icms_ipi.cod_ajuste_estorno_debito_nfe_vinculada_cf", "");
    c.ModoISSQN = inteiro("nfse.tipo_arredondamento_issqn", 0);
    c.SepararTelefone = logico("pessoas.separar_telefone_fax", true);
    c.Texto5929 = TDMCFOP::TextoObservacao5929(bd);
    int colunas = 0;
    ConsultarLinhas(
        "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'NF_PAGAMENTOS' and "
        "RDB$FIELD_NAME = 'CNPJ_RECEBEDOR'",
        nullptr, [&](TIBSQL& q) { colunas = q.Fields(0)->AsInteger(); }, bd);
    c.PagamentoComRecebedor = colunas > 0;
}

TDMNotaFiscal::TDMNotaFiscal(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TComponent(AOwner), FBancoDados(BancoDados), FConfig(std::make_unique<TConfig>()) {
    SetName("DMNotaFiscal");
    lerConfiguracoes();
}

TDMNotaFiscal::~TDMNotaFiscal() = default;

// ---- Numbering -----------------------------------------------------------------

std::string TDMNotaFiscal::ChaveProximoNumero(const std::string& Modelo, const std::string& Serie, int TipoNF) {
    std::string modo;
    LerConfiguracao("notafiscal.sequencia_numeracao_" + Modelo, "0", true, modo, FBancoDados);
    const int m = rtl::StrToInt(rtl::Trim(modo));
    std::string chave;
    if (m == 0)
        chave = "notafiscal.proximo_numero_" + Modelo;
    else if (m == 1)
        chave = std::string(TipoNotaFiscal(TipoNF).Tipo == 'E' ? "notafiscal.proximo_numero_entrada_"
                                                               : "notafiscal.proximo_numero_saida_") +
                Modelo;
    if (Serie != "0") chave += "_" + Serie;
    return chave;
}

int TDMNotaFiscal::LerConfiguracaoNumero(const std::string& Modelo, const std::string& Serie, int TipoNF) {
    const std::string chave = ChaveProximoNumero(Modelo, Serie, TipoNF);
    int n = 1;
    bool achou = false;
    ConsultarLinhas(
        "select VALOR from CONFIGURACAO where NOME = :NOME",
        [&](TIBSQL& q) { q.ParamByName("NOME")->SetAsString(chave); },
        [&](TIBSQL& q) {
            achou = true;
            n = rtl::StrToIntDef(rtl::Trim(q.Fields(0)->AsString()), 1);
        },
        FBancoDados);
    return achou ? n : 1;
}

void TDMNotaFiscal::SetProximoNumero(const std::string& Modelo, const std::string& Serie,
                                     db::TIBTransaction* Transacao, int Proximo, int TipoNF) {
    const std::string chave = ChaveProximoNumero(Modelo, Serie, TipoNF);
    auto gravar = [&](TIBSQL& q) {
        q.SQL().SetText(
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values (:NOME, 3, :VALOR, '0') "
            "matching (NOME)");
        q.ParamByName("NOME")->SetAsString(chave);
        q.ParamByName("VALOR")->SetAsString(rtl::IntToStr(Proximo));
        q.ExecQuery();
        q.Close();
        return 0;
    };
    if (Transacao) {
        // Inside a generation: an error rolls the note back with it.
        TIBSQL q(FBancoDados, Transacao);
        gravar(q);
        return;
    }
    try {
        NaTransacaoPropria(FBancoDados, gravar);
    } catch (const std::exception& e) {
        GravarLog(rtl::Format("[%s] %s.%s: %s", {std::string("E"), std::string("TDMNotaFiscal"),
                                                 std::string("SetProximoNumero"), std::string(e.what())}));
    }
}

bool TDMNotaFiscal::VerificarUltimoNumero(const std::string& Modelo, const std::string& Serie, int Numero,
                                          int IdAtual) {
    int anterior = 0;
    ConsultarLinhas(
        "select coalesce(max(NUMERO), 0) from NOTASFISCAIS where MODELO = :MODELO and SERIE = :SERIE and "
        "NUMERO < :NUMERO and (:ID = 0 or ID_NOTAFISCAL <> :ID)",
        [&](TIBSQL& q) {
            q.ParamByName("MODELO")->SetAsString(Modelo);
            q.ParamByName("SERIE")->SetAsString(Serie);
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            q.ParamByName("ID")->SetAsInteger(IdAtual);
        },
        [&](TIBSQL& q) { anterior = q.Fields(0)->AsInteger(); }, FBancoDados);
    if (Modelo == "3R")
        ConsultarLinhas(
            "select coalesce(max(RPS_NUMERO), 0) from NOTASFISCAIS where MODELO = '3E' and RPS_SERIE = :SERIE and "
            "RPS_NUMERO < :NUMERO and (:ID = 0 or ID_NOTAFISCAL <> :ID)",
            [&](TIBSQL& q) {
                q.ParamByName("SERIE")->SetAsString(Serie);
                q.ParamByName("NUMERO")->SetAsInteger(Numero);
                q.ParamByName("ID")->SetAsInteger(IdAtual);
            },
            [&](TIBSQL& q) { anterior = std::max(anterior, q.Fields(0)->AsInteger()); }, FBancoDados);
    if (Numero - 1 == anterior) return true;
    const bool ok = Confirmar(rtl::Format("ATENÇÃO!\r\rNúmero da nota fiscal a gerar parece estar fora da sequência."
                                          "\r\rModelo: %s\rSérie: %s\rNúmero anterior: %d\r\rConfirma a geração da "
                                          "nota fiscal com número %d?",
                                          {Modelo, Serie, anterior, Numero}),
                              true);
    GravarLog(rtl::Format("VerificarUltimoNumero: [%d]  %s-%s-%d / %d [%s]",
                          {IdAtual, Modelo, Serie, Numero, anterior, std::string(ok ? "Confirmado" : "Cancelado")}));
    return ok;
}

void TDMNotaFiscal::ValidarNumeroNota(const std::string& Modelo, const std::string& Serie, int Numero, int TipoNF,
                                      db::TIBTransaction* Transacao) {
    const TTipoNotaFiscal& tipo = TipoNotaFiscal(TipoNF);
    std::string modo;
    LerConfiguracao("notafiscal.sequencia_numeracao_" + Modelo, "0", true, modo, FBancoDados);
    const bool porTipo = rtl::StrToInt(rtl::Trim(modo)) == 1;
    auto consultar = [&](const std::string& sql, const std::function<void(TIBSQL&)>& par,
                         const std::function<void(TIBSQL&)>& linha) {
        if (Transacao) {
            TIBSQL q(FBancoDados, Transacao);
            q.SQL().SetText(sql);
            par(q);
            for (q.ExecQuery(); !q.Eof(); q.Next()) linha(q);
            q.Close();
        } else {
            ConsultarLinhas(sql, par, linha, FBancoDados);
        }
    };
    int quantos = 0;
    consultar(
        std::string("select count(*) from NOTASFISCAIS where MODELO = :MODELO and SERIE = :SERIE and NUMERO = :NUMERO") +
            (porTipo ? " and TIPO = :TIPO" : ""),
        [&](TIBSQL& q) {
            q.ParamByName("MODELO")->SetAsString(Modelo);
            q.ParamByName("SERIE")->SetAsString(Serie);
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            if (porTipo) q.ParamByName("TIPO")->SetAsString(std::string(1, tipo.Tipo));
        },
        [&](TIBSQL& q) { quantos = q.Fields(0)->AsInteger(); });
    if (quantos > 0)
        throw rtl::Exception(rtl::Format("Nota Fiscal já existe.\r\rModelo: %s\rSérie: %s\rNúmero: %7.7d",
                                         {Modelo, Serie, Numero}));
    if (Modelo == "3R") {
        int nfse = -1;
        consultar(
            "select first 1 NUMERO from NOTASFISCAIS where MODELO = '3E' and RPS_SERIE = :SERIE and RPS_NUMERO = :NUMERO",
            [&](TIBSQL& q) {
                q.ParamByName("SERIE")->SetAsString(Serie);
                q.ParamByName("NUMERO")->SetAsInteger(Numero);
            },
            [&](TIBSQL& q) { nfse = q.Fields(0)->AsInteger(); });
        if (nfse >= 0)
            throw rtl::Exception(rtl::Format("Já existe uma NFS-e vinculada ao RPS informado.\r\rSérie do RPS: %s\r"
                                             "Número do RPS: %d\rNúmero da NFS-e: %d",
                                             {Serie, Numero, nfse}));
    }
}

void TDMNotaFiscal::ValidarNotasOrigem(const std::string& Modelo, const std::string& ModelosVinculados) {
    const int nova = ClasseModelo(Modelo);
    size_t inicio = 0;
    while (inicio <= ModelosVinculados.size()) {
        const size_t fim = ModelosVinculados.find(',', inicio);
        const std::string m =
            rtl::Trim(ModelosVinculados.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        const int classe = ClasseModelo(m);
        const bool permite = classe == 0 ? nova == 2 : classe == 1 ? nova != 1 : classe == 2 ? nova != 2 : true;
        if (!m.empty() && !permite)
            throw rtl::Exception("Já existe nota fiscal autorizada ou em edição para a origem selecionada");
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
}

std::string TDMNotaFiscal::NaturezaOperacao(int TipoNF, int CFOP) {
    const TTipoNotaFiscal& tipo = TipoNotaFiscal(TipoNF);
    std::string r;
    if (CFOP != 0) {
        ConsultarLinhas(
            "select NATUREZA_OPERACAO from CFOP where CFOP = :CFOP",
            [&](TIBSQL& q) { q.ParamByName("CFOP")->SetAsInteger(CFOP); },
            [&](TIBSQL& q) { r = q.Fields(0)->AsString(); }, FBancoDados);
        return r;
    }
    LerConfiguracao(std::string("notasfiscais.natureza_operacao.") + tipo.ChaveNatureza, tipo.NaturezaPadrao, true, r,
                    FBancoDados);
    return r;
}

// ---- The generation --------------------------------------------------------------

namespace {

// The source queries of a sale note (kind 0).
struct TSQLVenda {
    static std::string Origem(const TOrigens& o) {
        const std::string in = o.ListaParametros();
        return "select PE.CODIGO CODIGO_DESTINATARIO, PE.NOME_RAZAOSOCIAL NOME_DESTINATARIO, "
               "PE.APELIDO_FANTASIA NOME_FANTASIA, PE.CPF_CNPJ CPFCNPJ_DESTINATARIO, PE.TELEFONE TELEFONE_DESTINATARIO, "
               "PE.EMAIL EMAIL_DESTINATARIO, EN.LOGRADOURO LOGRADOURO_DESTINATARIO, EN.NUMERO NUMERO_DESTINATARIO, "
               "EN.COMPLEMENTO COMPLEMENTO_DESTINATARIO, EN.BAIRRO BAIRRO_DESTINATARIO, EN.CEP CEP_DESTINATARIO, "
               "CI.CIDADE CIDADE_DESTINATARIO, CI.UF UF_DESTINATARIO, "
               "iif(PE.TIPO_PESSOA = 'J', PE.RG_IE, iif(CL.PRODUTOR_RURAL = 1, PE.IE_PRODUTOR, '')) RGIE_DESTINATARIO, "
               "PE.TIPO_IE TIPO_IE_DESTINATARIO, PE.DOC_ESTRANGEIRO DOC_ESTRANGEIRO_DESTINATARIO, "
               "PE.SUFRAMA SUFRAMA_DESTINATARIO, "
               "PET.NOME_RAZAOSOCIAL NOME_TRANSPORTADOR, PET.CPF_CNPJ CPFCNPJ_TRANSPORTADOR, "
               "cast(ENT.LOGRADOURO || coalesce(', ' || ENT.NUMERO, '') as varchar(80)) ENDERECO_TRANSPORTADOR, "
               "ENT.BAIRRO BAIRRO_TRANSPORTADOR, CIT.CIDADE CIDADE_TRANSPORTADOR, CIT.UF UF_TRANSPORTADOR, "
               "iif(PET.TIPO_PESSOA = 'J', PET.RG_IE, '') RGIE_TRANSPORTADOR, "
               "(select first 1 TV.PLACA from TRANSPORTADORES_VEICULOS TV where TV.CODIGO = TP.CODIGO and TV.TIPO_VEICULO = 0) PLACA_VEICULO, "
               "(select first 1 iif(TV.PROPRIEDADE = 0, TP.RNTRC, TV.RNTRC_PROPRIETARIO) from TRANSPORTADORES_VEICULOS TV where TV.CODIGO = TP.CODIGO and TV.TIPO_VEICULO = 0) RNTRC_VEICULO, "
               "(select first 1 TV.UF from TRANSPORTADORES_VEICULOS TV where TV.CODIGO = TP.CODIGO and TV.TIPO_VEICULO = 0) UF_VEICULO, "
               "(select first 1 TV.PLACA from TRANSPORTADORES_VEICULOS TV where TV.CODIGO = TP.CODIGO and TV.TIPO_VEICULO = 1) PLACA_VEICULO2, "
               "(select first 1 iif(TV.PROPRIEDADE = 0, TP.RNTRC, TV.RNTRC_PROPRIETARIO) from TRANSPORTADORES_VEICULOS TV where TV.CODIGO = TP.CODIGO and TV.TIPO_VEICULO = 1) RNTRC_VEICULO2, "
               "(select first 1 TV.UF from TRANSPORTADORES_VEICULOS TV where TV.CODIGO = TP.CODIGO and TV.TIPO_VEICULO = 1) UF_VEICULO2, "
               "(select first 1 skip 1 TV.PLACA from TRANSPORTADORES_VEICULOS TV where TV.CODIGO = TP.CODIGO and TV.TIPO_VEICULO = 1) PLACA_VEICULO3, "
               "(select first 1 skip 1 iif(TV.PROPRIEDADE = 0, TP.RNTRC, TV.RNTRC_PROPRIETARIO) from TRANSPORTADORES_VEICULOS TV where TV.CODIGO = TP.CODIGO and TV.TIPO_VEICULO = 1) RNTRC_VEICULO3, "
               "(select first 1 skip 1 TV.UF from TRANSPORTADORES_VEICULOS TV where TV.CODIGO = TP.CODIGO and TV.TIPO_VEICULO = 1) UF_VEICULO3, "
               "coalesce(FU.INTERMEDIADOR, 0) OPERACAO_INTERMEDIADA, "
               "cast(sum(VD.SUBTOTAL_ITENS) as numeric(18,4)) SUBTOTAL, "
               "iif(min(trim(PZ.TIPOVENDA)) = 'V' and max(trim(PZ.TIPOVENDA)) = 'V', 0, 1) TIPO_PAGAMENTO, "
               "cast(sum(VD.PESOBRUTO) as numeric(18,4)) PESO_BRUTO, cast(sum(VD.PESOLIQ) as numeric(18,4)) PESO_LIQUIDO, "
               "(select cast(list(distinct VN.ID_NOTAFISCAL) as varchar(1000)) from VENDAS_NOTASFISCAIS VN where VN.NUMERO in " + in + ") ID_NOTAFISCAL, "
               "(select cast(list(distinct NF.MODELO) as varchar(1000)) from VENDAS_NOTASFISCAIS VN inner join NOTASFISCAIS NF on "
               "(NF.ID_NOTAFISCAL = VN.ID_NOTAFISCAL) where VN.NUMERO in " + in + " and NF.SITUACAO in (0, 4)) MODELO_NOTAFISCAL "
               "from (select V.NUMERO, V.CLIENTE, V.ENDERECO, V.TRANSPORTADOR, V.FUNCIONARIO, V.PRAZO, "
               "(select sum(I.VALORTOTAL) from ITVENDA I where I.NUMERO = V.NUMERO) SUBTOTAL_ITENS, "
               "(select sum(I.PESOBRUTO) from ITVENDA I where I.NUMERO = V.NUMERO) PESOBRUTO, "
               "(select sum(I.PESOLIQ) from ITVENDA I where I.NUMERO = V.NUMERO) PESOLIQ "
               "from VENDAS V where V.TIPO = 'V' and V.NUMERO in " + in + ") VD "
               "left join PESSOAS PE on (PE.CODIGO = VD.CLIENTE) "
               "left join CLIENTES CL on (CL.CODIGO = VD.CLIENTE) "
               "left join ENDERECOS EN on (EN.ID = VD.ENDERECO) "
               "left join CIDADES CI on (CI.CODIGO = EN.CIDADE) "
               "left join TRANSPORTADORES TP on (TP.CODIGO = VD.TRANSPORTADOR) "
               "left join PESSOAS PET on (PET.CODIGO = TP.CODIGO) "
               "left join ENDERECOS ENT on (ENT.ID = PET.ENDERECO) "
               "left join CIDADES CIT on (CIT.CODIGO = ENT.CIDADE) "
               "left join PRAZOS PZ on (PZ.CODIGO = VD.PRAZO) "
               "left join FUNCIONARIOS FU on (FU.CODIGO = VD.FUNCIONARIO) "
               "group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, "
               "34, TP.CODIGO, TP.RNTRC";
    }

    // The rule columns, each from the client's rule, else the CFOP's, else
    // the product's for the state.
    static void regras(std::vector<std::string>& c) {
        static const char* const colunas[] = {
            "ICMS_CST", "ICMS_MODALIDADE_BC", "ICMS_REDUCAO_BC", "ICMS_DIFERIMENTO", "ALIQUOTA",
            "ICMS_MODALIDADE_BC_ST", "ICMS_REDUCAO_BC_ST", "ICMS_MARGEM_ST", "ALIQUOTA_ST", "FCP",
            "ICMS_DIFERIMENTO_FCP", "FCP_ST", "ALIQUOTA_ADREM", "ALIQUOTA_ADREM_RET", "ICMS_RED_ALIQ_ADREM",
            "ICMS_MOTIVO_RED_ALIQ_ADREM"};
        for (const char* n : colunas)
            c.push_back(std::string("coalesce(TC.") + n + ", TCF." + n + ", TR." + n + ") " + n);
        auto primeira = [](const char* n) {
            return std::string("iif(TC.CODIGO is not null, TC.") + n + ", iif(TCF.CODIGO is not null, TCF." + n +
                   ", TR." + n + "))";
        };
        c.push_back("coalesce(CL.MOTIVO_DESON_ICMS, " + primeira("MOTIVO_DESON_ICMS") + ") ICMS_MOTIVO_DESON");
        c.push_back("coalesce(CL.MOTIVO_DESON_ICMS_ST, " + primeira("MOTIVO_DESON_ICMS_ST") + ") ICMS_MOTIVO_DESON_ST");
        c.push_back(primeira("ALIQUOTA_DESON_ICMS_ST") + " ALIQUOTA_DESON_ICMS_ST");
        c.push_back("coalesce(TC.COD_AJUSTE, TR.COD_AJUSTE) COD_AJUSTE");
        c.push_back("TRO.TEXTO");
        c.push_back("coalesce(TC.INCIDENCIA, TR.INCIDENCIA) INCIDENCIA");
    }

    // The items: goods (Servicos false) or services taxed by ISS.
    static std::string Itens(const TOrigens& o, bool Servicos, const std::string& Modelo, bool IncluirServicos,
                             bool UFFixa, bool Agrupar, bool AgruparValorUnitario) {
        const std::string in = o.ListaParametros();
        const bool agrupados = Agrupar && o.Valores().size() > 1;
        const bool porValor = !agrupados || AgruparValorUnitario;
        // Every column that is not a sum is a grouping key.
        std::vector<std::string> chaves = {
            "ITV.PRODUTO", "coalesce(nullif(trim(ITV.DESCRICAO_ALTERNATIVA), ''), PR.DESCRICAO) DESCRICAO",
            "PUC.CODIGO_BARRAS CODIGO_BARRAS_UNIDADE", "coalesce(PUC.CODIGO_BARRAS, PR.CODIGO_BARRAS) CODIGO_BARRAS",
            "ITV.NUMERO_SERIE", "ITV.UNIDADE", "coalesce(PUT.UNIDADE, PR.UNIDADE) UNIDADE_TRIBUTAVEL",
            "coalesce(PUT.CODIGO_BARRAS, PR.CODIGO_BARRAS) GTIN_TRIBUTAVEL", "ITV.FATOR_UNIDADE",
            "PUT.FATOR_UNIDADE FATOR_UNIDADE_TRIBUTAVEL", "PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO",
            "ITV.FATOR_UNIDADE / nullif(coalesce(PUT.FATOR_UNIDADE, PR.FATOR_UNIDADE), 0) FATOR_CONVERSAO",
            "PR.IPI_CST", "PR.IPI", "iif(trim(PR.IPI_COD_ENQ) = '0', null, PR.IPI_COD_ENQ) IPI_COD_ENQ",
            "PR.PIS_ALIQUOTA", "PR.COFINS_ALIQUOTA", "PR.TIPO", "PR.NCM", "PR.NBS", "PR.EX_IPI", "PR.CEST", "PR.CSOSN",
            "PR.LST", "PR.INFORMACOES_ADICIONAIS", "iif(PC.CODIGO is null, 0, 1) COMBUSTIVEL", "CI.PAIS",
            "iif(coalesce(CI.PAIS, 1058) = 1058, PR.PIS_CST, '99') PIS_CST",
            "iif(coalesce(CI.PAIS, 1058) = 1058, PR.COFINS_CST, '99') COFINS_CST", "PR.CARGA_TRIBUTARIA",
            "coalesce(TC.CODIGO, TR.CODIGO) REGRA"};
        regras(chaves);
        if (!agrupados) {
            chaves.push_back("ITV.NUMERO");
            chaves.push_back("ITV.ITEM");
        }
        if (porValor) chaves.push_back("ITV.VALORUNIT VALOR_UNITARIO");
        std::vector<std::string> somas = {"cast(sum(ITV.QUANTVD) as numeric(18,4)) QUANTIDADE",
                                          "cast(sum(ITV.VALORTOTAL) as numeric(18,4)) VALOR_TOTAL",
                                          "cast(sum(ITV.VDESCONTO) as numeric(18,4)) VALOR_DESCONTO",
                                          "cast(sum(coalesce(ITV.VALOR_FRETE, 0)) as numeric(18,4)) VALOR_FRETE",
                                          "cast(sum(coalesce(ITV.VALOR_SEGURO, 0)) as numeric(18,4)) VALOR_SEGURO",
                                          "cast(sum(coalesce(ITV.VALOR_DESPESAS, 0)) as numeric(18,4)) VALOR_DESPESAS"};
        if (!porValor) somas.push_back("sum(ITV.VALORTOTAL) / nullif(sum(ITV.QUANTVD), 0) VALOR_UNITARIO");
        std::string sql = "select ";
        for (size_t i = 0; i < chaves.size(); ++i) sql += (i ? ", " : "") + chaves[i];
        for (const std::string& c : somas) sql += ", " + c;
        sql += " from ITVENDA ITV "
               "inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO) "
               "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO) "
               "inner join PESSOAS PE on (PE.CODIGO = VD.CLIENTE) "
               "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE) "
               "inner join ENDERECOS EN on (EN.ID = VD.ENDERECO) "
               "left join CIDADES CI on (CI.CODIGO = EN.CIDADE) "
               "left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = PR.CODIGO and PT.UF = " +
               std::string(UFFixa ? ":UF_TRIBUTACAO" : "CI.UF") +
               ") "
               "left join TRIBUTACOES TR on (TR.CODIGO = PT.TRIB_SAIDA) "
               "left join TRIBUTACOES TC on (TC.CODIGO = CL.PADTRIBUTACAO) "
               "left join CFOP CF on (CF.CFOP = :CFOP_NOTA) "
               "left join TRIBUTACOES TCF on (TCF.CODIGO = CF.TRIBUTACAO) "
               "left join TRIBUTACOES_OBSFISCAL TRO on (TRO.CODIGO = coalesce(TC.CODIGO, TR.CODIGO) and TRO.TEXTO = "
               "(select min(X.TEXTO) from TRIBUTACOES_OBSFISCAL X where X.CODIGO = coalesce(TC.CODIGO, TR.CODIGO))) "
               "left join PRODUTOS_UNIDADES PUT on (PUT.PRODUTO = PR.CODIGO and PT.UF is not null and "
               "((PT.UF <> 'EX' and PUT.TRIBUTAVEL_NACIONAL = 1) or (PT.UF = 'EX' and PUT.TRIBUTAVEL_EXPORTACAO = 1))) "
               "left join PRODUTOS_UNIDADES PUC on (PUC.PRODUTO = PR.CODIGO and PUC.UNIDADE = ITV.UNIDADE) "
               "left join PRODUTO_COMBUSTIVEL PC on (PC.CODIGO = PR.CODIGO) "
               "where VD.TIPO = 'V' and ITV.NUMERO in " + in;
        if (!Servicos) {
            sql += " and (coalesce(TC.INCIDENCIA, TR.INCIDENCIA) is null or coalesce(TC.INCIDENCIA, TR.INCIDENCIA) = '1')";
            if (ModeloServico(Modelo))
                sql += " and PR.TIPO = 9";
            else if (!IncluirServicos)
                sql += " and PR.TIPO <> 9";
        } else {
            sql += " and coalesce(TC.INCIDENCIA, TR.INCIDENCIA) = '2'";
            if (!IncluirServicos && !ModeloServico(Modelo)) sql += " and PR.TIPO <> 9";
        }
        sql += " group by ";
        for (size_t i = 1; i <= chaves.size(); ++i) sql += (i > 1 ? ", " : "") + std::to_string(i);
        if (!agrupados) sql += " order by ITV.NUMERO, ITV.ITEM";
        return sql;
    }

    static std::string ServicosEspecificos(const TOrigens& o) {
        const std::string in = o.ListaParametros();
        auto soma = [&](const char* coluna) {
            return std::string("cast(coalesce((select sum(ITV.VALORTOTAL - ITV.VDESCONTO) from ITVENDA ITV "
                               "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO) inner join SERVICO_ESPECIFICO SE on "
                               "(SE.PRODUTO = PR.CODIGO) where PR.TIPO = 9 and SE.") +
                   coluna + " = 1 and ITV.NUMERO in " + in + "), 0) as numeric(18,4))";
        };
        return "select " + soma("FRETE") + " VALOR_FRETE, " + soma("SEGURO") + " VALOR_SEGURO, " + soma("DESPESA") +
               " VALOR_DESPESA from RDB$DATABASE";
    }

    // The share of a sale that the note carries.
    static std::string parte(bool servico, bool incluirServicos) {
        if (servico)
            return "(select sum(I.VALORTOTAL - I.VDESCONTO) from ITVENDA I inner join PRODUTOS P on (P.CODIGO = "
                   "I.PRODUTO) where I.NUMERO = V.NUMERO and P.TIPO = 9)";
        if (incluirServicos) return "(coalesce(V.SUBTOTAL, 0) - coalesce(V.VDESCONTO, 0))";
        return "(select sum(I.VALORTOTAL - I.VDESCONTO) from ITVENDA I inner join PRODUTOS P on (P.CODIGO = "
               "I.PRODUTO) where I.NUMERO = V.NUMERO and (P.TIPO <> 9 or exists(select 1 from SERVICO_ESPECIFICO SE "
               "where SE.PRODUTO = P.CODIGO)))";
    }

    static std::string Fatura(const TOrigens& o, bool servico, bool incluir) {
        const std::string esc = "/ nullif(coalesce(V.SUBTOTAL, 0) - coalesce(V.VDESCONTO, 0), 0) * " + parte(servico, incluir);
        return "select list(V.NUMERO) FATURA_NUMERO, cast(sum(V.SUBTOTAL " + esc + ") as numeric(18,4)) FATURA_SUBTOTAL, "
               "cast(sum(coalesce(V.VDESCONTO, 0) " + esc + ") as numeric(18,4)) FATURA_DESCONTO, "
               "cast(sum(coalesce((select sum(P.VALOR - coalesce(P.PROMOCIONAL, 0)) from PCVENDA P where P.NUMERO = "
               "V.NUMERO), 0) " + esc + ") as numeric(18,4)) FATURA_APRAZO, count(*) QTD_REGISTROS "
               "from VENDAS V where V.TIPO = 'V' and V.NUMERO in " + o.ListaParametros();
    }

    static std::string Parcelas(const TOrigens& o, bool servico, bool incluir, bool atualizar) {
        const std::string esc = "/ nullif(coalesce(V.SUBTOTAL, 0) - coalesce(V.VDESCONTO, 0), 0) * " + parte(servico, incluir);
        const std::string venc = atualizar ? "maxvalue(:DATA_EMISSAO, P.DATAVENCTO)" : "P.DATAVENCTO";
        const std::string data = atualizar ? "maxvalue(:DATA_EMISSAO, V.DATA)" : "V.DATA";
        return "select NUMERO, PARCELA, DATAVENCTO, VALOR from (select V.NUMERO, P.PARCELA, " + venc +
               " DATAVENCTO, cast((P.VALOR - coalesce(P.PROMOCIONAL, 0)) " + esc +
               " as numeric(18,4)) VALOR from PCVENDA P inner join VENDAS V on (V.NUMERO = P.NUMERO) where V.TIPO = "
               "'V' and V.NUMERO in " + o.ListaParametros() +
               " union all select V.NUMERO, 0, " + data +
               ", cast(V.TOTALGERAL as numeric(18,4)) from VENDAS V inner join PRAZOS PZ on (PZ.CODIGO = V.PRAZO) "
               "where V.TIPO = 'V' and trim(PZ.TIPOVENDA) = 'V' and V.NUMERO in " + o.ListaParametros() +
               ") order by 3, 1, 2";
    }

    static std::string Pagamentos(const TOrigens& o, bool servico, bool incluir) {
        const std::string esc = "/ nullif(coalesce(V.SUBTOTAL, 0) - coalesce(V.VDESCONTO, 0), 0) * " + parte(servico, incluir);
        const std::string in = o.ListaParametros();
        return "select 0 ORDEM, 0 TIPO, VA.FORMA_PAGAMENTO, FP.DESCRICAO, "
               "cast(sum(VA.VALOR_RECEBIDO " + esc + ") as numeric(18,2)) VALOR_RECEBIDO, "
               "cast(sum(coalesce(VA.VALOR_TROCO, 0) " + esc + ") as numeric(18,2)) VALOR_TROCO, "
               "max(CT.CODIGO_INSTITUICAO) CODIGO_CONVENIO, max(PI.CPF_CNPJ) CNPJ_CONVENIO, "
               "cast(null as varchar(2)) BANDEIRA_CARTAO, cast(null as varchar(20)) NUMERO_AUTORIZACAO, VA.PIX_E2E, "
               "FP.TIPO_NFCE, PTI.CPF_CNPJ CPF_CNPJ_TITULAR "
               "from VENDA_AVISTA VA inner join VENDAS V on (V.NUMERO = VA.NUMERO) "
               "inner join FORMA_PAGAMENTO FP on (FP.CODIGO = VA.FORMA_PAGAMENTO) "
               "inner join CONTAS CT on (CT.CODIGO = VA.CONTA) "
               "left join PESSOAS PI on (PI.CODIGO = CT.CODIGO_INSTITUICAO) "
               "left join PESSOAS PTI on (PTI.CODIGO = CT.CODIGO_TITULAR) "
               "where V.TIPO = 'V' and VA.VALOR_RECEBIDO > 0 and V.NUMERO in " + in +
               " group by 3, 4, 11, 12, 13 "
               "union all select 1, 1, P.FORMA_PAGAMENTO, FP.DESCRICAO, "
               "cast(sum((P.VALOR - coalesce(P.PROMOCIONAL, 0)) " + esc + ") as numeric(18,2)), 0, P.PESSOA, PC.CPF_CNPJ, "
               "CV.BANDEIRA, P.NUMERO_AUTORIZACAO, null, FP.TIPO_NFCE, null "
               "from PCVENDA P inner join VENDAS V on (V.NUMERO = P.NUMERO) "
               "left join FORMA_PAGAMENTO FP on (FP.CODIGO = P.FORMA_PAGAMENTO) "
               "left join CONVENIO CV on (CV.CODIGO = P.PESSOA) left join PESSOAS PC on (PC.CODIGO = P.PESSOA) "
               "where V.TIPO = 'V' and P.VALOR - coalesce(P.PROMOCIONAL, 0) > 0 and V.NUMERO in " + in +
               " group by 3, 4, 7, 8, 9, 10, 12 "
               "union all select 2, null, null, cast(:DESCRICAO_FP as varchar(60)), "
               "cast(coalesce(V.CREDITOTROCAS, 0) " + esc + " as numeric(18,2)), 0, null, null, null, null, null, '21', null "
               "from VENDAS V where V.TIPO = 'V' and V.NUMERO in " + in + " order by 1";
    }

    static std::string Textos(const TOrigens& o, bool UFFixa, int CFOP, bool com5929) {
        std::string sql =
            "select TE.CODIGO, TE.TIPO, TE.TITULO, TE.TEXTO from TEXTOS TE where TE.CODIGO in ("
            "select TRO.TEXTO from ITVENDA ITV inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO) "
            "inner join CLIENTES CL on (CL.CODIGO = VD.CLIENTE) inner join ENDERECOS EN on (EN.ID = VD.ENDERECO) "
            "left join CIDADES CI on (CI.CODIGO = EN.CIDADE) "
            "left join PRODUTOS_TRIBUTACOES PT on (PT.PRODUTO = ITV.PRODUTO and PT.UF = " +
            std::string(UFFixa ? ":UF_TRIBUTACAO" : "CI.UF") +
            ") inner join TRIBUTACOES_OBSFISCAL TRO on (TRO.CODIGO = coalesce(CL.PADTRIBUTACAO, PT.TRIB_SAIDA)) "
            "where VD.TIPO = 'V' and ITV.NUMERO in " + o.ListaParametros() + ")";
        if (CFOP != 0) sql += " or TE.CODIGO in (select TEXTO from CFOP_OBSFISCAL where CFOP = :CFOP_NOTA)";
        if (com5929) sql += " or TE.CFOP_5929 = 1";
        return sql;
    }

    static std::string NFCeReferenciadas(const TOrigens& o) {
        return "select distinct NF.NFE_CHAVE, NF.DATAEMISSAO, NF.MODELO, NF.SERIE, NF.NUMERO, NF.NFE_TIPO_EMISSAO, "
               "NF.ID_NOTAFISCAL CODIGO from VENDAS_NOTASFISCAIS VN inner join VENDAS V on (V.NUMERO = VN.NUMERO) "
               "inner join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = VN.ID_NOTAFISCAL) where V.TIPO = 'V' and "
               "NF.SITUACAO in (0, 4) and NF.MODELO in ('65', '69') and (NF.NFE_CHAVE is not null or "
               "NF.NFE_TIPO_EMISSAO = 9) and VN.NUMERO in " + o.ListaParametros();
    }
};

void atribuirOrigens(db::TIBQuery& q, const TOrigens& o) { o.Atribuir(q.Params()); }

// A source item as the computations take it (goods and services alike).
TItemCalculo lerItemCalculo(db::TDataSet& q) {
    auto F = [&](const char* n) { return q.FieldByName(n); };
    TItemCalculo c;
    c.PRODUTO = texto(F("PRODUTO"));
    c.TIPO = F("TIPO")->IsNull() ? 0 : F("TIPO")->AsInteger();
    c.COMBUSTIVEL = F("COMBUSTIVEL")->AsInteger();
    c.VALOR_TOTAL = moeda(F("VALOR_TOTAL"));
    c.VALOR_FRETE = moeda(F("VALOR_FRETE"));
    c.VALOR_SEGURO = moeda(F("VALOR_SEGURO"));
    c.VALOR_DESPESAS = moeda(F("VALOR_DESPESAS"));
    c.VALOR_DESCONTO = moeda(F("VALOR_DESCONTO"));
    c.QUANTIDADE = exato(F("QUANTIDADE"));
    c.FATOR_CONVERSAO = F("FATOR_CONVERSAO")->IsNull() ? V(1) : exato(F("FATOR_CONVERSAO"));
    c.ICMS_CST = texto(F("ICMS_CST"));
    c.CSOSN = texto(F("CSOSN"));
    c.ALIQUOTA = exato(F("ALIQUOTA"));
    c.ICMS_REDUCAO_BC = exato(F("ICMS_REDUCAO_BC"));
    c.ICMS_DIFERIMENTO = exato(F("ICMS_DIFERIMENTO"));
    c.ALIQUOTA_ST = exato(F("ALIQUOTA_ST"));
    c.ICMS_MARGEM_ST = exato(F("ICMS_MARGEM_ST"));
    c.ICMS_REDUCAO_BC_ST = exato(F("ICMS_REDUCAO_BC_ST"));
    c.FCP = exato(F("FCP"));
    c.ICMS_DIFERIMENTO_FCP = exato(F("ICMS_DIFERIMENTO_FCP"));
    c.FCP_ST = exato(F("FCP_ST"));
    c.ALIQUOTA_DESON_ICMS_ST = exato(F("ALIQUOTA_DESON_ICMS_ST"));
    if (!F("ICMS_MOTIVO_DESON")->IsNull()) c.ICMS_MOTIVO_DESON = F("ICMS_MOTIVO_DESON")->AsInteger();
    if (!F("ICMS_MOTIVO_DESON_ST")->IsNull()) c.ICMS_MOTIVO_DESON_ST = F("ICMS_MOTIVO_DESON_ST")->AsInteger();
    c.IPI_CST = texto(F("IPI_CST"));
    c.IPI = exato(F("IPI"));
    c.PIS_CST = texto(F("PIS_CST"));
    c.COFINS_CST = texto(F("COFINS_CST"));
    c.PIS_ALIQUOTA = exato(F("PIS_ALIQUOTA"));
    c.COFINS_ALIQUOTA = exato(F("COFINS_ALIQUOTA"));
    c.ALIQUOTA_ADREM = exato(F("ALIQUOTA_ADREM"));
    c.ALIQUOTA_ADREM_RET = exato(F("ALIQUOTA_ADREM_RET"));
    return c;
}

}  // namespace

// Everything one generation holds.
struct TDMNotaFiscal::TGeracao {
    TDMNotaFiscal& dm;
    TConfig& cfg;
    db::TIBTransaction tr;
    TComando cmd;
    db::TIBQuery origem, itens, servicos, especificos;

    explicit TGeracao(TDMNotaFiscal& m)
        : dm(m), cfg(*m.FConfig), cmd(m.FBancoDados, &tr), origem(m.FBancoDados, &tr), itens(m.FBancoDados, &tr),
          servicos(m.FBancoDados, &tr), especificos(m.FBancoDados, &tr) {
        tr.SetDefaultDatabase(m.FBancoDados ? m.FBancoDados : nullptr);
        tr.Params().SetText("read_committed\nrec_version\nnowait");
    }

    void abrir(db::TIBQuery& q, const std::string& sql, const TOrigens& o,
               const std::function<void(db::TParams&)>& extra = {}) {
        q.Close();
        q.SQL().SetText(sql);
        atribuirOrigens(q, o);
        if (extra) extra(q.Params());
        q.Open();
    }
};

int TDMNotaFiscal::GerarNotaFiscal(const std::string& Modelo, const std::string& Serie, int TipoNF, int CFOP,
                                   const std::string& Natureza, const std::vector<std::string>& Origens, int Numero,
                                   int Destinacao, int DestinoOperacao, int Presenca, int Frete,
                                   double AliquotaFunrural, rtl::TDateTime DataEmissao, rtl::TDateTime DataSaida,
                                   const TDadosAdicionais& Dados, const TOpcoesNotaFiscal& Opcoes) {
    // 1-7: checks and the context, before anything is read or written.
    if (!modeloValido(Modelo)) throw rtl::Exception(rtl::Format("Modelo %s inválido", {Modelo}));
    const TTipoNotaFiscal& tipo = TipoNotaFiscal(TipoNF);
    TConfig& cfg = *FConfig;
    TParametros parametros(FBancoDados);
    const std::string ufEmpresa = parametros.GetUF();
    FCtx = TContextoCalculo();
    FCtx.Tipo = tipo.Tipo;
    FCtx.TipoNF = TipoNF;
    FCtx.Modelo = Modelo;
    FCtx.Destinacao = Destinacao;
    FCtx.DataEmissao = DataEmissao;
    FCtx.CFOP = CFOP;
    FCtx.AgregarServicoEspecifico = Opcoes.AgregarServicoEspecifico;
    FCtx.CRT = cfg.CRT;
    FCtx.UFEmpresa = ufEmpresa;
    FCtx.Funrural = (TipoNF == 5 || TipoNF == 6 || TipoNF == 7 || TipoNF == 9) ? V::Decimal(AliquotaFunrural) : V();
    FCtx.NFSeOptanteSimplesNacional = LerConfiguracaoBool("nfse.optante_simples_nacional", false, true, FBancoDados);
    FCtx.NFSeGerarBaseCalcSimplesNacional =
        LerConfiguracaoBool("nfse.optante_simples_nacional.gerar_basecalc", false, true, FBancoDados);
    if (Serie.size() > 4) throw rtl::Exception("Série " + Serie + " inválida");
    ValidarNumeroNota(Modelo, Serie, Numero, TipoNF);
    std::string ufTributacao = DestinoOperacao == 1 ? ufEmpresa : DestinoOperacao == 3 ? "EX" : "XX";
    auto taxaCfg = [&](const std::string& chave, const V& padrao) {
        std::string v;
        LerConfiguracao(chave, rtl::StringReplace(padrao.Zero() ? "0" : rtl::DoubleToShortest(padrao.ToDouble()), ".",
                                                  ",", rtl::rfReplaceAll),
                        true, v, FBancoDados);
        try {
            return V::Texto(rtl::Trim(v).empty() ? "0" : v);
        } catch (const rtl::EConvertError&) {
            return V();
        }
    };
    FCtx.PIS = taxaCfg("impostos.pis", V());
    FCtx.COFINS = taxaCfg("impostos.cofins", V());
    FCtx.IPIImportacao = taxaCfg("impostos.ipi_importacao", V());
    FCtx.SN = taxaCfg("impostos.sn", V());
    FCtx.AliquotaDesoneracao = taxaCfg("tributacoes.aliquota_desoneracao", V::Texto("17,5"));
    FCtx.STConsumidorFinal = cfg.STConsumidorFinal;
    FCtx.ConverterCSTNaoContribuinte = cfg.ConverterCSTNaoContribuinte;
    FCtx.AbaterICMSBasePISCOFINS = cfg.AbaterICMS;
    FCtx.AbaterICMSDesonBasePISCOFINS = cfg.AbaterDeson;
    FCtx.ModoArredondamentoISSQN = cfg.ModoISSQN;
    FCtx.CalculoReversoDesonICMS = cfg.ReversoDeson;
    FCtx.CalculoReversoICMSST = cfg.ReversoST;
    FCtx.CalculoReversoIPI = cfg.ReversoIPI;
    FCtx.DescontoAdicionalSUFRAMA = cfg.DescontoSuframa;
    db::TIBDatabase* bd = FBancoDados;
    FCtx.AliquotaInterestadual = [bd](const std::string& o, const std::string& d, int origem, rtl::TDateTime data) {
        return AliquotaInterestadual(o, d, origem, data, bd);
    };
    FCtx.AliquotaInternaDestino = [bd](const std::string& produto, const std::string& uf) {
        TAliquotaDestino r;
        r.Interna = AliquotaInternaDestino(produto, uf, r.Reducao, r.FCP, bd);
        return r;
    };
    FCtx.PercentualPartilhaDestino = [bd](rtl::TDateTime data) { return PercentualPartilhaDestino(data, bd); };
    FCtx.LerCSTEntrada = [bd](const std::string& chave, const std::string& padrao) {
        std::string v;
        LerConfiguracao(chave, padrao, true, v, bd);
        return v;
    };

    // The sources, checked before any query: whole numbers, bound as values.
    const TOrigens origens(TipoNF, Origens);
    if (origens.Vazia()) throw rtl::Exception("Nenhum registro selecionado");
    if (TipoNF != 0)
        throw rtl::Exception(rtl::Format("Geração de nota fiscal do tipo \"%s\" não disponível nesta versão",
                                         {std::string(tipo.Descricao)}));
    const bool localEntregaPresencial = LerConfiguracaoBool("notasfiscais.gerar_local_entrega_v_cf_nc_uf", true, true, bd);
    const bool difalNaoContribuinte =
        LerConfiguracaoBool("impostos.calcular_icms_difal_nao_contribuinte", true, true, bd);

    TGeracao g(*this);
    db::TTransactionGuard guarda(g.tr);
    g.tr.EnsureStarted();

    // 8-13: the one source header.
    const bool ufFixa = ufTributacao != "XX";
    g.abrir(g.origem, TSQLVenda::Origem(origens), origens);
    g.origem.FetchAll();
    if (g.origem.IsEmpty()) throw rtl::Exception("Nenhum registro selecionado");
    if (g.origem.RecordCount() > 1)
        throw rtl::Exception("Seleção contém mais de um destinatário, tipo, transportador, tipo de intermediação ou "
                             "com nota fiscal autorizada ou em edição. Não é possível emitir a nota fiscal");
    g.origem.First();
    auto O = [&](const char* campo) { return g.origem.FieldByName(campo); };
    if (!ufFixa) ufTributacao = texto(O("UF_DESTINATARIO"));
    FCtx.UFDestinatario = texto(O("UF_DESTINATARIO"));
    const std::string tipoIE = rtl::Trim(texto(O("TIPO_IE_DESTINATARIO")));
    FCtx.IndicadorIE = tipoIE == "2" ? 1 : tipoIE == "9" ? 2 : 0;
    bool referenciaConsumidor = false;
    if (!O("ID_NOTAFISCAL")->IsNull()) {
        const std::string modelos = texto(O("MODELO_NOTAFISCAL"));
        ValidarNotasOrigem(Modelo, modelos);
        referenciaConsumidor = ContemModeloConsumidor(modelos, ',');
    }
    if (CFOP == 5929 || CFOP == 6929) referenciaConsumidor = true;
    FCtx.Subtotal = moeda(O("SUBTOTAL"));

    // The items and the specific services.
    auto parUF = [&](db::TParams& p) {
        if (db::TParam* u = p.FindParam("UF_TRIBUTACAO")) u->SetAsString(ufTributacao);
        if (db::TParam* c = p.FindParam("CFOP_NOTA")) c->SetAsInteger(CFOP);
    };
    const std::string sqlItens = TSQLVenda::Itens(origens, false, Modelo, Opcoes.IncluirServicos, ufFixa,
                                                  cfg.AgruparItens, cfg.AgruparItensValorUnitario);
    if (const char* d = std::getenv("QUARV_DEPURAR_SQL"); d && *d) {
        const std::string pasta =
            rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Program)) + "Debug";
        rtl::ForceDirectories(pasta);
        std::ofstream(pasta + "/SQLItensBase.sql") << sqlItens;
    }
    g.abrir(g.itens, sqlItens, origens, parUF);
    g.abrir(g.servicos, TSQLVenda::Itens(origens, true, Modelo, Opcoes.IncluirServicos, ufFixa, cfg.AgruparItens,
                                         cfg.AgruparItensValorUnitario),
            origens, parUF);
    g.abrir(g.especificos, TSQLVenda::ServicosEspecificos(origens), origens);
    FCtx.FreteEspecifico = moeda(g.especificos.FieldByName("VALOR_FRETE"));
    FCtx.SeguroEspecifico = moeda(g.especificos.FieldByName("VALOR_SEGURO"));
    FCtx.DespesaEspecifica = moeda(g.especificos.FieldByName("VALOR_DESPESA"));

    // Every item's values with its CFOP (the totals come before the header).
    struct TItem {
        TItemCalculo c;
        TValoresItem v;
        bool difal = false;
        std::string descricao, ncm, exIpi, cest, unidade, unidadeTributavel, numeroSerie, codigoBarras,
            gtinTributavel, informacoes, codAjuste, ipiCodEnq;
        double quantidade = 0, fator = 1, valorUnitario = 0;
        int texto = 0, modalidade = 0, modalidadeST = 0, motivoRedAdrem = 0;
        V redAdrem, cargaTributaria;
    };
    std::vector<TItem> itens;
    TRegrasCFOP regras{ufEmpresa, FCtx.IndicadorIE, cfg.CFOPST};
    TCondicoesDIFAL condicoes{TipoNF, Modelo, Destinacao, ufTributacao, ufEmpresa, Presenca, localEntregaPresencial,
                              FCtx.IndicadorIE, DataEmissao, difalNaoContribuinte};
    for (g.itens.First(); !g.itens.Eof(); g.itens.Next()) {
        auto F = [&](const char* c) { return g.itens.FieldByName(c); };
        if (F("ICMS_CST")->IsNull())
            throw rtl::Exception(rtl::Format("Tributação não definida para a UF do remetente/destinatário.\r\r"
                                             "Código do produto: '%s'\rUF do remetente/destinatário: '%s'",
                                             {texto(F("PRODUTO")), FCtx.UFDestinatario}));
        TItem it;
        TItemCalculo& c = it.c;
        c = lerItemCalculo(g.itens);
        const TCodigosEfetivos codigos = CodigosEfetivos(c, FCtx);
        int cfopItem = CFOP;
        if (cfopItem <= 0)
            cfopItem = CFOPAutomatico(TEntradaCFOP{TipoNF, ufTributacao, referenciaConsumidor, Modelo, Destinacao,
                                                   c.ICMS_MOTIVO_DESON == 7, c.COMBUSTIVEL != 0, doisDigitos(c.TIPO),
                                                   codigos.ICMS_CST},
                                      regras);
        it.v = CalcularItem(c, cfopItem, FCtx);
        it.difal = ItemComDIFAL(it.v, condicoes);
        it.descricao = texto(F("DESCRICAO"));
        it.ncm = texto(F("NCM"));
        it.exIpi = texto(F("EX_IPI"));
        it.cest = texto(F("CEST"));
        it.unidade = texto(F("UNIDADE"));
        it.unidadeTributavel = texto(F("UNIDADE_TRIBUTAVEL"));
        it.numeroSerie = rtl::Trim(texto(F("NUMERO_SERIE")));
        it.codigoBarras = texto(F("CODIGO_BARRAS"));
        it.gtinTributavel = texto(F("GTIN_TRIBUTAVEL"));
        it.informacoes = rtl::Trim(texto(F("INFORMACOES_ADICIONAIS")));
        it.codAjuste = rtl::Trim(texto(F("COD_AJUSTE")));
        it.ipiCodEnq = texto(F("IPI_COD_ENQ"));
        it.quantidade = F("QUANTIDADE")->AsFloat();
        it.fator = F("FATOR_CONVERSAO")->IsNull() ? 1 : F("FATOR_CONVERSAO")->AsFloat();
        it.valorUnitario = F("VALOR_UNITARIO")->AsFloat();
        it.texto = F("TEXTO")->IsNull() ? 0 : F("TEXTO")->AsInteger();
        it.modalidade = F("ICMS_MODALIDADE_BC")->AsInteger();
        it.modalidadeST = F("ICMS_MODALIDADE_BC_ST")->AsInteger();
        it.redAdrem = exato(F("ICMS_RED_ALIQ_ADREM"));
        it.motivoRedAdrem = F("ICMS_MOTIVO_RED_ALIQ_ADREM")->AsInteger();
        if ((TipoNF == 0 || TipoNF == 8) && Destinacao == 0 && cfg.OrigemTributos == 1)
            it.cargaTributaria = exato(F("CARGA_TRIBUTARIA"));
        if (cfg.MostrarUnidades != 0) {
            std::vector<TUnidadeProduto> unidades;
            ConsultarLinhas(
                "select UNIDADE, FATOR_UNIDADE from PRODUTOS where CODIGO = :P union all select UNIDADE, "
                "FATOR_UNIDADE from PRODUTOS_UNIDADES where PRODUTO = :P",
                [&](TIBSQL& q) { q.ParamByName("P")->SetAsString(c.PRODUTO); },
                [&](TIBSQL& q) {
                    unidades.push_back({q.Fields(0)->AsString(), q.Fields(1)->IsNull() ? 1 : q.Fields(1)->AsFloat()});
                },
                bd);
            const std::string u = UnidadesProduto(cfg.MostrarUnidades, unidades, c.PRODUTO, it.unidade, it.quantidade,
                                                  it.unidadeTributavel);
            it.informacoes = it.informacoes.empty() ? u : u.empty() ? it.informacoes : it.informacoes + "\r\n" + u;
        }
        itens.push_back(std::move(it));
    }
    std::vector<TItemCalculo> servs;
    std::vector<TValoresServico> vservs;
    for (g.servicos.First(); !g.servicos.Eof(); g.servicos.Next()) {
        servs.push_back(lerItemCalculo(g.servicos));
    }
    for (const TItemCalculo& s : servs) vservs.push_back(CalcularServico(s, FCtx));
    if (ModeloServico(Modelo) && servs.empty())
        throw rtl::Exception("Nenhum item tributado pelo ISSQN foi localizado na origem informada");
    std::vector<TItemTotal> totalItens;
    for (const TItem& it : itens) totalItens.push_back({&it.c, &it.v, it.difal});
    std::vector<TServicoTotal> totalServicos;
    for (size_t i = 0; i < servs.size(); ++i) totalServicos.push_back({&servs[i], &vservs[i]});
    const TTotaisNota tot = TotalizarNota(totalItens, totalServicos, FCtx);

    // 14: the number, held for this transaction, and checked again under the lock.
    const std::string chaveNumero = ChaveProximoNumero(Modelo, Serie, TipoNF);
    {
        TIBSQL q(bd, &g.tr);
        q.SQL().SetText(
            "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values (:NOME, 3, "
            "coalesce((select VALOR from CONFIGURACAO where NOME = :NOME), '1'), '0') matching (NOME)");
        q.ParamByName("NOME")->SetAsString(chaveNumero);
        try {
            q.ExecQuery();
        } catch (const db::EIBError&) {
            throw rtl::Exception(rtl::Format("A numeração da nota fiscal (modelo %s, série %s) está em uso por outra "
                                             "estação. Aguarde o término da outra geração e tente novamente.",
                                             {Modelo, Serie}));
        }
        q.Close();
    }
    ValidarNumeroNota(Modelo, Serie, Numero, TipoNF, &g.tr);
    if (AoReservarNumero) AoReservarNumero();
    const int id = [&] {
        TIBSQL q(bd, &g.tr);
        q.SQL().SetText("select gen_id(GEN_NOTASFISCAIS_ID, 1) from RDB$DATABASE");
        q.ExecQuery();
        const int r = q.Fields(0)->AsInteger();
        q.Close();
        return r;
    }();

    // 15: the header.
    TComando& cmd = g.cmd;
    const rtl::TDateTime servidor = DataHoraServidor(bd);
    const rtl::TDateTime agora = rtl::Now();
    auto hora = [&](db::TParam& p, rtl::TDateTime data) {
        if (rtl::SameDate(servidor, data))
            p.SetAsTime(agora - static_cast<int>(agora));
        else
            p.Clear();
    };
    const bool consumidor = ModeloConsumidor(Modelo);
    cmd["ID_NOTAFISCAL"].SetAsInteger(id);
    cmd["SITUACAO"].SetAsInteger(Modelo == "55" || Modelo == "65" || Modelo == "3R" ? 4 : 0);
    cmd["NUMERO_NOTAFISCAL"].SetAsInteger(Numero);
    cmd["DATA_EMISSAO"].SetAsDate(static_cast<int>(DataEmissao));
    hora(cmd["HORA_EMISSAO"], DataEmissao);
    cmd["DATA_SAIDA"].SetAsDate(static_cast<int>(DataSaida));
    hora(cmd["HORA_SAIDA"], DataSaida);
    cmd["MODELO"].SetAsString(Modelo);
    cmd["SERIE"].SetAsString(Serie);
    cmd["TIPO"].SetAsString(std::string(1, tipo.Tipo));
    cmd["DESTINO_OPERACAO"].SetAsInteger(consumidor ? 1 : DestinoOperacao);
    cmd["DESTINACAO_MERCADORIAS"].SetAsInteger(Destinacao);
    cmd["NFE_PRESENCA"].SetAsInteger(Presenca == 6 ? 9 : Presenca);
    const std::pair<const char*, Currency> totais[] = {
        {"BASECALC_ICMS", tot.BaseICMS},          {"VALOR_ICMS", tot.ValorICMS},
        {"BASECALC_ICMS_SUBST", tot.BaseST},      {"VALOR_ICMS_SUBST", tot.ValorST},
        {"TOTAL_PRODUTOS", tot.Produtos},         {"TOTAL_SERVICOS", tot.Servicos},
        {"VALOR_FRETE", tot.Frete},               {"VALOR_SEGURO", tot.Seguro},
        {"VALOR_DESPESAS", tot.Despesas},         {"VALOR_DESCONTO", tot.Desconto + tot.DescontoSUFRAMA},
        {"VALOR_TOTAL_IPI", tot.IPI},             {"VALOR_TOTAL_IPI_DEVOLUCAO", Currency()},
        {"VALOR_TOTAL_ISSQN", tot.ISSQN},         {"VALOR_TOTAL_PIS", tot.PIS},
        {"VALOR_TOTAL_COFINS", tot.COFINS},       {"VALOR_TOTAL_II", Currency()},
        {"VALOR_TOTAL_CREDITO_SN", tot.CreditoSN}, {"VALOR_ICMS_DESON", tot.ValorICMSDeson},
        {"VALOR_FCP", tot.ValorFCP},              {"VALOR_FCP_ST", tot.ValorFCPST},
        {"VALOR_FCP_UF_DEST", tot.ValorFCPUFDest}, {"VALOR_ICMS_UF_DEST", tot.ValorICMSUFDest},
        {"VALOR_ICMS_UF_REM", tot.ValorICMSUFRem}, {"BASECALC_QTD_ICMS_MONO", tot.BaseQtdMono},
        {"VALOR_ICMS_MONO", tot.ValorMono},       {"BASECALC_QTD_ICMS_MONO_RETEN", tot.BaseQtdMonoReten},
        {"VALOR_ICMS_MONO_RETEN", tot.ValorMonoReten}, {"BASECALC_QTD_ICMS_MONO_RET", tot.BaseQtdMonoRet},
        {"VALOR_ICMS_MONO_RET", tot.ValorMonoRet}, {"VALOR_TOTAL_NOTA", tot.TotalNota}};
    for (const auto& [nome, valor] : totais) cmd[nome].SetAsCurrency(valor);
    cmd["TIPO_PAGAMENTO"].AssignField(*O("TIPO_PAGAMENTO"));
    cmd["FRETE_POR_CONTA"].SetAsInteger(consumidor ? 9 : Frete == 5 ? 9 : Frete);
    cmd["PESO_BRUTO"].AssignField(*O("PESO_BRUTO"));
    cmd["PESO_LIQUIDO"].AssignField(*O("PESO_LIQUIDO"));
    cmd["NATUREZA_OPERACAO"].SetAsString(CFOP != 0 && !Natureza.empty() ? Natureza : NaturezaOperacao(TipoNF, CFOP));
    cmd["CRT"].SetAsInteger(cfg.CRT);
    for (const char* c : {"CODIGO_DESTINATARIO", "NOME_DESTINATARIO", "CPFCNPJ_DESTINATARIO", "TIPO_IE_DESTINATARIO",
                          "DOC_ESTRANGEIRO_DESTINATARIO", "SUFRAMA_DESTINATARIO", "LOGRADOURO_DESTINATARIO",
                          "NUMERO_DESTINATARIO", "COMPLEMENTO_DESTINATARIO", "BAIRRO_DESTINATARIO", "CEP_DESTINATARIO",
                          "UF_DESTINATARIO", "EMAIL_DESTINATARIO", "CIDADE_DESTINATARIO"})
        cmd[c].AssignField(*O(c));
    cmd["IE_DESTINATARIO"].AssignField(*O("RGIE_DESTINATARIO"));
    cmd["TELEFONE_DESTINATARIO"].SetAsString(
        FormatarTelefoneDestinatario(texto(O("TELEFONE_DESTINATARIO")), cfg.SepararTelefone));
    // The complementary information.
    TEntradaInformacoes info;
    info.TipoNF = TipoNF;
    info.Dados = &Dados;
    info.NomeFantasia = texto(O("NOME_FANTASIA"));
    info.Origens = origens.Valores();
    auto listaPessoas = [&](const char* coluna) {
        std::vector<std::string> partes;
        TIBSQL q(bd, &g.tr);
        q.SQL().SetText(std::string("select distinct PE.CODIGO, PE.NOME_RAZAOSOCIAL from VENDAS V inner join PESSOAS PE "
                                    "on (PE.CODIGO = V.") +
                        coluna + ") where V.NUMERO in " + origens.ListaParametros());
        origens.Atribuir(q.Params());
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const std::string nome = q.Fields(1)->AsString();
            const size_t e1 = nome.find(' ');
            std::string curto = nome;
            if (e1 != std::string::npos) {
                const size_t e2 = nome.find(' ', e1 + 1);
                curto = (rtl::Length(nome.substr(0, e1)) <= 2 && e2 != std::string::npos) ? nome.substr(0, e2)
                                                                                           : nome.substr(0, e1);
            }
            partes.push_back(rtl::Format("%5.5d-%s", {q.Fields(0)->AsInteger(), curto}));
        }
        q.Close();
        std::string r;
        for (const std::string& p : partes) r += (r.empty() ? "" : ", ") + p;
        return r;
    };
    auto numerosControle = [&] {
        std::string r;
        TIBSQL q(bd, &g.tr);
        q.SQL().SetText("select NUMCTRLVEND from VENDAS where NUMERO in " + origens.ListaParametros());
        origens.Atribuir(q.Params());
        for (q.ExecQuery(); !q.Eof(); q.Next())
            if (!q.Fields(0)->IsNull() && !q.Fields(0)->AsString().empty())
                r += (r.empty() ? "" : ", ") + q.Fields(0)->AsString();
        q.Close();
        return r;
    };
    if (Dados.NomeVendedor) info.Vendedores = listaPessoas("FUNCIONARIO");
    if (Dados.NomeFaturador) info.Faturadores = listaPessoas("PV_FATURADOPOR");
    const std::string controles = numerosControle();
    if (Dados.NumeroControle) info.NumerosControle = controles;
    if (Dados.TotalizarTributacoes) {
        TTotalizadorTributacoes t;
        for (const TItem& it : itens)
            t.Somar(it.v.Codigos.ICMS_CST, it.c.ALIQUOTA, cur(V(it.v.ValorProduto) - V(it.c.VALOR_DESCONTO)));
        info.Tributacoes = t.Texto();
    }
    info.SuframaDestinatario = texto(O("SUFRAMA_DESTINATARIO"));
    info.SuframaEmitente = parametros.GetSUFRAMA();
    cmd["DADOS_ADICIONAIS"].SetAsString(InformacoesComplementares(info));
    cmd["MENSAGEM_CORPONOTA"].SetAsString(TextoFunrural(FCtx.Funrural, tot.Funrural, Dados.InfAdFisco));
    cmd["NFE_TIPO_EMISSAO"].SetAsInteger(
        Modelo == "65" && LerConfiguracaoBool("nfce.contingencia_offline", false, true, bd) ? 9 : 1);
    cmd["NFE_FINALIDADE"].SetAsInteger(TipoNF == 1 || TipoNF == 2 || TipoNF == 6 ? 4 : 1);
    static const std::string sqlCabecalho = insercao(
        "NOTASFISCAIS",
        {{"ID_NOTAFISCAL", ""}, {"SITUACAO", ""}, {"NUMERO", "NUMERO_NOTAFISCAL"}, {"DATAEMISSAO", "DATA_EMISSAO"},
         {"HORAEMISSAO", "HORA_EMISSAO"}, {"DATASAIDA", "DATA_SAIDA"}, {"HORASAIDA", "HORA_SAIDA"}, {"MODELO", ""},
         {"SERIE", ""}, {"TIPO", ""}, {"DESTINO_OPERACAO", ""}, {"DESTINACAO_MERCADORIAS", ""}, {"NFE_PRESENCA", ""},
         {"BASECALC_ICMS", ""}, {"VALOR_ICMS", ""}, {"BASECALC_ICMS_SUBST", ""}, {"VALOR_ICMS_SUBST", ""},
         {"VALOR_TOTAL_PRODUTOS", "TOTAL_PRODUTOS"}, {"VALOR_TOTAL_SERVICOS", "TOTAL_SERVICOS"}, {"VALOR_FRETE", ""},
         {"VALOR_SEGURO", ""}, {"DESPESAS_ACESSORIAS", "VALOR_DESPESAS"}, {"VALOR_DESCONTO", ""},
         {"VALOR_TOTAL_IPI", ""}, {"VALOR_TOTAL_IPI_DEVOLUCAO", ""}, {"VALOR_TOTAL_ISSQN", ""},
         {"VALOR_TOTAL_PIS", ""}, {"VALOR_TOTAL_COFINS", ""}, {"VALOR_TOTAL_II", ""}, {"VALOR_TOTAL_CREDITO_SN", ""},
         {"VALOR_ICMS_DESON", ""}, {"VALOR_FCP", ""}, {"VALOR_FCP_ST", ""}, {"VALOR_FCP_UF_DEST", ""},
         {"VALOR_ICMS_UF_DEST", ""}, {"VALOR_ICMS_UF_REM", ""}, {"BASECALC_QTD_ICMS_MONO", ""},
         {"VALOR_ICMS_MONO", ""}, {"BASECALC_QTD_ICMS_MONO_RETEN", ""}, {"VALOR_ICMS_MONO_RETEN", ""},
         {"BASECALC_QTD_ICMS_MONO_RET", ""}, {"VALOR_ICMS_MONO_RET", ""}, {"VALOR_TOTAL_NOTA", ""},
         {"TIPO_PAGAMENTO", ""}, {"FRETE_POR_CONTA", ""}, {"QUANT_VOLUMES_TRANSP", "null"},
         {"ESPECIE_VOLUMES_TRANSP", "null"}, {"MARCA_VOLUMES", "null"}, {"NUMERO_VOLUMES", "null"},
         {"PESO_BRUTO", ""}, {"PESO_LIQUIDO", ""}, {"NATUREZA_OPERACAO", ""}, {"IE_SUBST_TRIBUTARIO", "null"},
         {"CRT", ""}, {"CODIGO_DESTINATARIO", ""}, {"NOME_DESTINATARIO", ""}, {"CPFCNPJ_DESTINATARIO", ""},
         {"IE_DESTINATARIO", ""}, {"TIPO_IE_DESTINATARIO", ""}, {"DOC_ESTRANGEIRO_DESTINATARIO", ""},
         {"SUFRAMA_DESTINATARIO", ""}, {"LOGRADOURO_DESTINATARIO", ""}, {"NUMERO_DESTINATARIO", ""},
         {"COMPLEMENTO_DESTINATARIO", ""}, {"BAIRRO_DESTINATARIO", ""}, {"CEP_DESTINATARIO", ""},
         {"MUNICIPIO_DESTINATARIO", "CIDADE_DESTINATARIO"}, {"UF_DESTINATARIO", ""}, {"TELEFONE_DESTINATARIO", ""},
         {"EMAIL_DESTINATARIO", ""}, {"DADOS_ADICIONAIS", ""}, {"MENSAGEM_CORPONOTA", ""}, {"NFE_TIPO_EMISSAO", ""},
         {"NFE_FINALIDADE", ""}});
    cmd.Executar(sqlCabecalho);

    // 16: delivery place, transporter, intermediary.
    if (Modelo == "55" && Destinacao == 0 && FCtx.IndicadorIE == 2 &&
        (DestinoOperacao == 1 ||
         ((DestinoOperacao == 0 || DestinoOperacao == 2) && ufTributacao != ufEmpresa && ufTributacao != "EX" &&
          Presenca == 1 && localEntregaPresencial))) {
        cmd["CPF_CNPJ"].AssignField(*O("CPFCNPJ_DESTINATARIO"));
        cmd["NOME"].AssignField(*O("NOME_DESTINATARIO"));
        cmd["LOGRADOURO"].SetAsString(parametros.GetLogradouro());
        cmd["NUMERO"].SetAsString(parametros.GetNumero());
        cmd["COMPLEMENTO"].SetAsString(parametros.GetComplemento());
        cmd["BAIRRO"].SetAsString(parametros.GetBairro());
        cmd["CEP"].SetAsString(parametros.GetCEP());
        cmd["CIDADE"].SetAsString(parametros.GetCidade());
        cmd["UF"].SetAsString(ufEmpresa);
        cmd.Executar(insercao("NF_ENTREGA", colunas({"ID_NOTAFISCAL", "CPF_CNPJ", "NOME", "LOGRADOURO", "NUMERO",
                                                     "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "UF"})));
    }
    if (Frete != 5 && (!rtl::Trim(texto(O("NOME_TRANSPORTADOR"))).empty() ||
                       !rtl::Trim(texto(O("CPFCNPJ_TRANSPORTADOR"))).empty() ||
                       !rtl::Trim(texto(O("PLACA_VEICULO"))).empty())) {
        cmd["ITEM"].SetAsInteger(1);
        cmd["NOME"].AssignField(*O("NOME_TRANSPORTADOR"));
        cmd["CPF_CNPJ"].AssignField(*O("CPFCNPJ_TRANSPORTADOR"));
        cmd["IE"].AssignField(*O("RGIE_TRANSPORTADOR"));
        cmd["ENDERECO"].SetAsString(rtl::Copy(texto(O("ENDERECO_TRANSPORTADOR")), 1, 50));
        cmd["BAIRRO"].AssignField(*O("BAIRRO_TRANSPORTADOR"));
        cmd["CIDADE"].AssignField(*O("CIDADE_TRANSPORTADOR"));
        cmd["UF"].AssignField(*O("UF_TRANSPORTADOR"));
        cmd["CEP"].Clear();
        for (const char* s : {"", "2", "3"}) {
            const std::string n = s;
            cmd["PLACA_VEICULO" + n].AssignField(*O(("PLACA_VEICULO" + n).c_str()));
            cmd["RNTRC_VEICULO" + n].AssignField(*O(("RNTRC_VEICULO" + n).c_str()));
            cmd["UF_PLACAVEICULO" + n].AssignField(*O(("UF_VEICULO" + n).c_str()));
        }
        cmd.Executar(insercao(
            "NF_TRANSPORTADOR",
            colunas({"ID_NOTAFISCAL", "ITEM", "NOME", "CPF_CNPJ", "IE", "ENDERECO", "BAIRRO", "CEP", "CIDADE", "UF",
                     "PLACA_VEICULO", "RNTRC_VEICULO", "UF_PLACAVEICULO", "PLACA_VEICULO2", "RNTRC_VEICULO2",
                     "UF_PLACAVEICULO2", "PLACA_VEICULO3", "RNTRC_VEICULO3", "UF_PLACAVEICULO3"})));
    }
    if (O("OPERACAO_INTERMEDIADA")->AsInteger() != 0) {
        TIBSQL q(bd, &g.tr);
        q.SQL().SetText("select first 1 ve.CPF_CNPJ, ve.NOME_RAZAOSOCIAL from PESSOAS ve inner join VENDAS v on "
                        "(v.FUNCIONARIO = ve.CODIGO) where v.NUMERO in " + origens.ListaParametros());
        origens.Atribuir(q.Params());
        q.ExecQuery();
        if (!q.Eof() && ManterCaracteres(q.Fields(0)->AsString(), "0123456789").size() == 14) {
            cmd["IDENTIFICADOR"].SetAsString(controles);
            cmd["NOME"].SetAsString(q.Fields(1)->AsString());
            cmd["CPF_CNPJ"].SetAsString(q.Fields(0)->AsString());
            q.Close();
            cmd.Executar(insercao("NF_INTERMEDIADOR", colunas({"ID_NOTAFISCAL", "IDENTIFICADOR", "CPF_CNPJ", "NOME"})));
        }
        q.Close();
    }

    // 18: the goods items with their dependent rows.
    static const std::string sqlItem = insercao(
        "ITENS_NOTAFISCAL",
        {{"ID_NOTAFISCAL", ""},         {"ITEM", ""},
         {"COD_ITEM", "COD_PRODUTO"},   {"DESCRICAO", "DESCRICAO_PRODUTO"},
         {"GTIN", ""},                  {"CODIGO_BARRAS", ""},
         {"NUMERO_SERIE", ""},          {"CFOP", "CFOP_ITEM"},
         {"CLASS_FISCAL", ""},          {"EX_IPI", ""},
         {"CEST", ""},                  {"QUANTIDADE", ""},
         {"UNIDADE", ""},               {"VALOR_UNITARIO", ""},
         {"VALOR_TOTAL", ""},           {"VALOR_DESCONTO", ""},
         {"VALOR_FRETE", ""},           {"VALOR_SEGURO", ""},
         {"VALOR_DESPESAS", ""},        {"ICMS_CST", ""},
         {"ICMS_MODALIDADE_BC", ""},    {"ICMS_REDUCAO_BC", ""},
         {"ICMS_DIFERIMENTO", ""},      {"ICMS", ""},
         {"ICMS_BASECALC", ""},         {"VALOR_ICMS", ""},
         {"VALOR_ICMS_OPERACAO", ""},   {"VALOR_ICMS_DIFERIDO", ""},
         {"ICMS_BASECALC_FCP", ""},     {"VALOR_ICMS_FCP", ""},
         {"VALOR_ICMS_FCP_DIFERIDO", ""}, {"VALOR_ICMS_FCP_EFETIVO", ""},
         {"ICMS_DIFERIMENTO_FCP", ""},  {"ICMS_FCP", ""},
         {"ICMS_MODALIDADE_BC_ST", ""}, {"ICMS_REDUCAO_BC_ST", ""},
         {"ICMS_MARGEM_ST", ""},        {"ICMS_ST", ""},
         {"ICMS_FCP_ST", ""},           {"ICMS_BASECALC_ST", ""},
         {"VALOR_ICMS_ST", ""},         {"ICMS_BASECALC_FCP_ST", ""},
         {"VALOR_ICMS_FCP_ST", ""},     {"ICMS_MOTIVO_DESON", ""},
         {"ICMS_MOTIVO_DESON_ST", ""},  {"VALOR_ICMS_DESON", ""},
         {"VALOR_ICMS_DESON_ST", ""},   {"IPI_CST", ""},
         {"IPI_BASECALC", ""},          {"IPI", ""},
         {"VALOR_IPI", ""},             {"IPI_COD_ENQ", ""},
         {"II_BASECALC", ""},           {"II", ""},
         {"VALOR_II", ""},              {"PIS_CST", ""},
         {"COFINS_CST", ""},            {"PIS_BASECALC", ""},
         {"PIS", ""},                   {"VALOR_PIS", ""},
         {"COFINS_BASECALC", ""},       {"COFINS", ""},
         {"VALOR_COFINS", ""},          {"FUNRURAL_BASECALC", ""},
         {"VALOR_FUNRURAL", ""},        {"FUNRURAL", ""},
         {"CSOSN", ""},                 {"CREDITO_SN", ""},
         {"VALOR_CREDITO_SN", ""},      {"INFORMACOES_ADICIONAIS", ""},
         {"CARGA_TRIBUTARIA", ""},      {"COD_BENEFICIO_FISCAL", ""},
         {"SOMAR_TOTAL", ""}});
    auto taxa = [](db::TParam& p, const V& v) { p.SetAsCurrency(cur(v)); };
    std::map<int, bool> cfopsComTexto;
    int numeroItem = 0;
    for (const TItem& it : itens) {
        const TValoresItem& v = it.v;
        const TItemCalculo& c = it.c;
        ++numeroItem;
        cmd["ITEM"].SetAsInteger(numeroItem);
        cmd["COD_PRODUTO"].SetAsString(c.PRODUTO);
        cmd["DESCRICAO_PRODUTO"].SetAsString(it.descricao);
        std::string gtin, barras;
        codigoBarras(it.codigoBarras, gtin, barras);
        cmd["GTIN"].SetAsString(gtin);
        cmd["CODIGO_BARRAS"].SetAsString(barras);
        if (it.numeroSerie.empty())
            cmd["NUMERO_SERIE"].Clear();
        else
            cmd["NUMERO_SERIE"].SetAsString(it.numeroSerie);
        cmd["CFOP_ITEM"].SetAsInteger(v.CFOP);
        cmd["CLASS_FISCAL"].SetAsString(it.ncm);
        cmd["EX_IPI"].SetAsString(it.exIpi);
        cmd["CEST"].SetAsString(it.cest);
        cmd["QUANTIDADE"].SetAsFloat(it.quantidade);
        cmd["UNIDADE"].SetAsString(it.unidade);
        const bool recalcular = (cfg.RecalcularValorUnitario || Opcoes.AgregarServicoEspecifico) &&
                                (Modelo == "55" || Modelo == "65") && it.quantidade > 0;
        cmd["VALOR_UNITARIO"].SetAsFloat(recalcular ? v.ValorProduto.ToDouble() / it.quantidade : it.valorUnitario);
        cmd["VALOR_TOTAL"].SetAsCurrency(v.ValorProduto);
        cmd["VALOR_DESCONTO"].SetAsCurrency(c.VALOR_DESCONTO + v.DescontoSUFRAMA);
        cmd["VALOR_FRETE"].SetAsCurrency(v.ValorFrete);
        cmd["VALOR_SEGURO"].SetAsCurrency(v.ValorSeguro);
        cmd["VALOR_DESPESAS"].SetAsCurrency(v.ValorDespesas);
        cmd["ICMS_CST"].SetAsString(v.Codigos.ICMS_CST);
        cmd["ICMS_MODALIDADE_BC"].SetAsInteger(it.modalidade);
        cmd["ICMS_REDUCAO_BC"].SetAsFloat(c.ICMS_REDUCAO_BC.ToDouble());
        cmd["ICMS_DIFERIMENTO"].SetAsFloat(c.ICMS_DIFERIMENTO.ToDouble());
        taxa(cmd["ICMS"], c.ALIQUOTA);
        cmd["ICMS_BASECALC"].SetAsCurrency(v.BaseICMS);
        cmd["VALOR_ICMS"].SetAsCurrency(v.ValorICMS);
        cmd["VALOR_ICMS_OPERACAO"].SetAsCurrency(v.ValorICMSOperacao);
        cmd["VALOR_ICMS_DIFERIDO"].SetAsCurrency(v.ValorICMSDiferido);
        cmd["ICMS_BASECALC_FCP"].SetAsCurrency(it.difal ? Currency() : v.BaseFCP);
        cmd["VALOR_ICMS_FCP"].SetAsCurrency(it.difal ? Currency() : v.ValorFCP);
        cmd["VALOR_ICMS_FCP_DIFERIDO"].SetAsCurrency(it.difal ? Currency() : v.ValorFCPDiferido);
        cmd["VALOR_ICMS_FCP_EFETIVO"].SetAsCurrency(it.difal ? Currency() : v.ValorFCPEfetivo);
        if (it.difal) {
            cmd["ICMS_DIFERIMENTO_FCP"].Clear();
            cmd["ICMS_FCP"].Clear();
        } else {
            cmd["ICMS_DIFERIMENTO_FCP"].SetAsFloat(c.ICMS_DIFERIMENTO_FCP.ToDouble());
            taxa(cmd["ICMS_FCP"], c.FCP);
        }
        const bool cst00 = v.Codigos.CST == "00";
        cmd["ICMS_MODALIDADE_BC_ST"].SetAsInteger(it.modalidadeST);
        cmd["ICMS_REDUCAO_BC_ST"].SetAsFloat(cst00 ? 0 : c.ICMS_REDUCAO_BC_ST.ToDouble());
        cmd["ICMS_MARGEM_ST"].SetAsFloat(cst00 ? 0 : c.ICMS_MARGEM_ST.ToDouble());
        taxa(cmd["ICMS_ST"], cst00 ? V() : c.ALIQUOTA_ST);
        taxa(cmd["ICMS_FCP_ST"], cst00 ? V() : c.FCP_ST);
        cmd["ICMS_BASECALC_ST"].SetAsCurrency(cst00 ? Currency() : v.BaseST);
        cmd["VALOR_ICMS_ST"].SetAsCurrency(cst00 ? Currency() : v.ValorST);
        cmd["ICMS_BASECALC_FCP_ST"].SetAsCurrency(cst00 ? Currency() : v.BaseFCPST);
        cmd["VALOR_ICMS_FCP_ST"].SetAsCurrency(cst00 ? Currency() : v.ValorFCPST);
        if (c.ICMS_MOTIVO_DESON)
            cmd["ICMS_MOTIVO_DESON"].SetAsInteger(*c.ICMS_MOTIVO_DESON);
        else
            cmd["ICMS_MOTIVO_DESON"].Clear();
        if (c.ICMS_MOTIVO_DESON_ST)
            cmd["ICMS_MOTIVO_DESON_ST"].SetAsInteger(*c.ICMS_MOTIVO_DESON_ST);
        else
            cmd["ICMS_MOTIVO_DESON_ST"].Clear();
        cmd["VALOR_ICMS_DESON"].SetAsCurrency(v.ValorICMSDeson);
        cmd["VALOR_ICMS_DESON_ST"].SetAsCurrency(v.ValorICMSDesonST);
        cmd["IPI_CST"].SetAsString(v.Codigos.IPI_CST);
        cmd["IPI_BASECALC"].SetAsCurrency(v.BaseIPI);
        taxa(cmd["IPI"], v.AliquotaIPI);
        cmd["VALOR_IPI"].SetAsCurrency(v.ValorIPI);
        cmd["IPI_COD_ENQ"].SetAsString(it.ipiCodEnq);
        cmd["II_BASECALC"].SetAsCurrency(Currency());
        cmd["II"].SetAsCurrency(Currency());
        cmd["VALOR_II"].SetAsCurrency(Currency());
        cmd["PIS_CST"].SetAsString(v.Codigos.PIS_CST);
        cmd["COFINS_CST"].SetAsString(v.Codigos.COFINS_CST);
        cmd["PIS_BASECALC"].SetAsCurrency(v.BasePIS);
        taxa(cmd["PIS"], v.AliquotaPIS);
        cmd["VALOR_PIS"].SetAsCurrency(v.ValorPIS);
        cmd["COFINS_BASECALC"].SetAsCurrency(v.BaseCOFINS);
        taxa(cmd["COFINS"], v.AliquotaCOFINS);
        cmd["VALOR_COFINS"].SetAsCurrency(v.ValorCOFINS);
        cmd["FUNRURAL_BASECALC"].SetAsCurrency(v.BaseFunrural);
        cmd["VALOR_FUNRURAL"].SetAsCurrency(v.ValorFunrural);
        taxa(cmd["FUNRURAL"], FCtx.Funrural);
        if (v.Codigos.CSOSN.empty())
            cmd["CSOSN"].Clear();
        else
            cmd["CSOSN"].SetAsInteger(rtl::StrToIntDef(v.Codigos.CSOSN, 0));
        taxa(cmd["CREDITO_SN"], v.CreditoSN);
        cmd["VALOR_CREDITO_SN"].SetAsCurrency(v.ValorCreditoSN);
        cmd["INFORMACOES_ADICIONAIS"].SetAsString(it.informacoes);
        if ((TipoNF == 0 || TipoNF == 8) && Destinacao == 0)
            taxa(cmd["CARGA_TRIBUTARIA"], it.cargaTributaria);
        else
            cmd["CARGA_TRIBUTARIA"].Clear();
        cmd["COD_BENEFICIO_FISCAL"].SetAsString(it.codAjuste);
        cmd["SOMAR_TOTAL"].SetAsInteger(1);
        cmd.Executar(sqlItem);

        // The item in its taxable unit.
        if (!rtl::Trim(it.unidadeTributavel).empty() &&
            !rtl::SameText(rtl::Trim(it.unidadeTributavel), rtl::Trim(it.unidade))) {
            std::string g2, b2;
            codigoBarras(it.gtinTributavel, g2, b2);
            cmd["GTIN"].SetAsString(g2);
            cmd["CODIGO_BARRAS"].SetAsString(b2);
            cmd["UNIDADE"].SetAsString(it.unidadeTributavel);
            cmd["QUANTIDADE"].SetAsCurrency(cur(V::Decimal(it.fator) * V::Decimal(it.quantidade)));
            double unit = 0;
            if (cfg.RecalcularValorUnitario && (Modelo == "55" || Modelo == "65") && it.quantidade > 0)
                unit = v.ValorProduto.ToDouble() / (it.quantidade * it.fator);
            else if (it.fator != 0)
                unit = it.valorUnitario / it.fator;
            cmd["VALOR_UNITARIO"].SetAsFloat(unit);
            cmd.Executar(insercao("ITENSNF_TRIBUTAVEL", colunas({"ID_NOTAFISCAL", "ITEM", "GTIN", "CODIGO_BARRAS",
                                                                 "QUANTIDADE", "UNIDADE", "VALOR_UNITARIO"})));
        }
        // The destination state's share for a non-contributor of another state.
        if (it.difal) {
            cmd["ICMS_BASECALC_UF_DEST"].SetAsCurrency(v.BaseUFDest);
            cmd["ICMS_BASECALC_FCP_UF_DEST"].SetAsCurrency(v.BaseUFDest);
            taxa(cmd["ICMS_UF_DEST"], v.AliquotaInternaDestino);
            taxa(cmd["ICMS_FCP_UF_DEST"], v.AliquotaFCPDestino);
            taxa(cmd["ICMS_INTERESTADUAL"], v.AliquotaInterestadual);
            cmd["ICMS_PART_UF_DEST"].SetAsFloat(v.PartilhaDestino.ToDouble());
            cmd["VALOR_FCP_UF_DEST"].SetAsCurrency(v.ValorFCPUFDest);
            cmd["VALOR_ICMS_UF_DEST"].SetAsCurrency(v.ValorICMSUFDest);
            cmd["VALOR_ICMS_UF_REM"].SetAsCurrency(v.ValorICMSUFRem);
            cmd.Executar(insercao("ITENSNF_ICMS_UF_DEST",
                                  colunas({"ID_NOTAFISCAL", "ITEM", "ICMS_BASECALC_UF_DEST", "ICMS_BASECALC_FCP_UF_DEST",
                                           "ICMS_FCP_UF_DEST", "ICMS_UF_DEST", "ICMS_INTERESTADUAL",
                                           "ICMS_PART_UF_DEST", "VALOR_FCP_UF_DEST", "VALOR_ICMS_UF_DEST",
                                           "VALOR_ICMS_UF_REM"})));
        }
        // Single-phase ICMS.
        if (v.Monofasico) {
            cmd["ICMS_BASECALC_QTD_MONO"].SetAsCurrency(v.BaseQtdMono);
            taxa(cmd["ICMS_ADREM"], c.ALIQUOTA_ADREM);
            cmd["VALOR_ICMS_MONO_OP"].SetAsCurrency(v.ValorMonoOperacao);
            cmd["VALOR_ICMS_MONO_DIF"].SetAsCurrency(v.ValorMonoDiferido);
            cmd["VALOR_ICMS_MONO"].SetAsCurrency(v.ValorMono);
            cmd["ICMS_BASECALC_QTD_MONO_RETEN"].SetAsCurrency(v.BaseQtdMonoReten);
            if (v.Codigos.CST == "15")
                taxa(cmd["ICMS_ADREM_RETEN"], c.ALIQUOTA_ADREM_RET);
            else
                cmd["ICMS_ADREM_RETEN"].Clear();
            cmd["VALOR_ICMS_MONO_RETEN"].SetAsCurrency(v.ValorMonoReten);
            cmd["ICMS_RED_ALIQ_ADREM"].SetAsFloat(it.redAdrem.ToDouble());
            cmd["ICMS_MOTIVO_RED_ALIQ_ADREM"].SetAsInteger(it.motivoRedAdrem);
            cmd["ICMS_BASECALC_QTD_MONO_RET"].SetAsCurrency(v.BaseQtdMonoRet);
            if (v.Codigos.CST == "61")
                taxa(cmd["ICMS_ADREM_RET"], c.ALIQUOTA_ADREM_RET);
            else
                cmd["ICMS_ADREM_RET"].Clear();
            cmd["VALOR_ICMS_MONO_RET"].SetAsCurrency(v.ValorMonoRet);
            cmd.Executar(insercao(
                "ITENSNF_ICMS_MONOFASICO",
                colunas({"ID_NOTAFISCAL", "ITEM", "ICMS_BASECALC_QTD_MONO", "ICMS_ADREM", "VALOR_ICMS_MONO_OP",
                         "ICMS_DIFERIMENTO", "VALOR_ICMS_MONO_DIF", "VALOR_ICMS_MONO", "ICMS_BASECALC_QTD_MONO_RETEN",
                         "ICMS_ADREM_RETEN", "VALOR_ICMS_MONO_RETEN", "ICMS_RED_ALIQ_ADREM",
                         "ICMS_MOTIVO_RED_ALIQ_ADREM", "ICMS_BASECALC_QTD_MONO_RET", "ICMS_ADREM_RET",
                         "VALOR_ICMS_MONO_RET"})));
        }
        // The observation texts of the item's CFOP, once per CFOP.
        if (CFOP == 0 && !cfopsComTexto[v.CFOP]) {
            cfopsComTexto[v.CFOP] = true;
            cmd["CFOP"].SetAsInteger(v.CFOP);
            cmd.Executar("update or insert into NOTASFISCAIS_TEXTOS (ID_NOTAFISCAL, TEXTO) select :ID_NOTAFISCAL, "
                         "TEXTO from CFOP_OBSFISCAL where CFOP = :CFOP");
        }
    }

    // 19: service items.
    int numeroServico = 0;
    static const std::string sqlServico =
        insercao("SERVICOS_NOTAFISCAL",
                 {{"ID_NOTAFISCAL", ""}, {"ITEM", ""}, {"COD_ITEM", "COD_PRODUTO"}, {"DESCRICAO", "DESCRICAO_PRODUTO"},
                  {"CFOP", "CFOP_SERVICO"}, {"QUANTIDADE", ""}, {"UNIDADE", ""}, {"VALOR_UNITARIO", ""},
                  {"VALOR_TOTAL", ""}, {"VALOR_DESCONTO", ""}, {"ISSQN_TIPOTRIB", ""}, {"BASE_CALCULO", ""},
                  {"ISS", ""}, {"VALOR_ISS", ""}, {"PIS_CST", ""}, {"PIS_BASECALC", ""}, {"PIS", ""}, {"VALOR_PIS", ""},
                  {"COFINS_CST", ""}, {"COFINS_BASECALC", ""}, {"COFINS", ""}, {"VALOR_COFINS", ""},
                  {"VALOR_FRETE", ""}, {"VALOR_SEGURO", ""}, {"VALOR_DESPESAS", ""}, {"UF_OCORRENCIA", ""},
                  {"CIDADE_OCORRENCIA", ""}, {"SOMAR_TOTAL", ""}});
    g.servicos.First();
    for (size_t i = 0; i < servs.size(); ++i, g.servicos.Next()) {
        const TItemCalculo& s = servs[i];
        const TValoresServico& vs = vservs[i];
        cmd["ITEM"].SetAsInteger(++numeroServico);
        cmd["COD_PRODUTO"].SetAsString(s.PRODUTO);
        cmd["DESCRICAO_PRODUTO"].SetAsString(texto(g.servicos.FieldByName("DESCRICAO")));
        cmd["CFOP_SERVICO"].SetAsInteger(LerConfiguracaoInt("notafiscal.cfop_servicos", 5933, true, bd));
        cmd["QUANTIDADE"].AssignField(*g.servicos.FieldByName("QUANTIDADE"));
        cmd["UNIDADE"].AssignField(*g.servicos.FieldByName("UNIDADE"));
        cmd["VALOR_UNITARIO"].AssignField(*g.servicos.FieldByName("VALOR_UNITARIO"));
        cmd["VALOR_TOTAL"].SetAsCurrency(s.VALOR_TOTAL);
        cmd["VALOR_DESCONTO"].SetAsCurrency(s.VALOR_DESCONTO);
        cmd["ISSQN_TIPOTRIB"].SetAsInteger(1);
        cmd["BASE_CALCULO"].SetAsCurrency(vs.Base);
        cmd["ISS"].SetAsFloat(vs.ISS.ToDouble());
        cmd["VALOR_ISS"].SetAsCurrency(vs.ValorISS);
        cmd["PIS_CST"].SetAsString(s.PIS_CST);
        cmd["PIS_BASECALC"].SetAsCurrency(vs.BasePIS);
        cmd["PIS"].SetAsFloat(vs.AliquotaPIS.ToDouble());
        cmd["VALOR_PIS"].SetAsCurrency(vs.ValorPIS);
        cmd["COFINS_CST"].SetAsString(s.COFINS_CST);
        cmd["COFINS_BASECALC"].SetAsCurrency(vs.BaseCOFINS);
        cmd["COFINS"].SetAsFloat(vs.AliquotaCOFINS.ToDouble());
        cmd["VALOR_COFINS"].SetAsCurrency(vs.ValorCOFINS);
        for (const char* z : {"VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESPESAS"}) cmd[z].SetAsCurrency(Currency());
        cmd["UF_OCORRENCIA"].SetAsString(ufEmpresa);
        cmd["CIDADE_OCORRENCIA"].SetAsString(parametros.GetCidade());
        cmd["SOMAR_TOTAL"].SetAsInteger(1);
        cmd.Executar(sqlServico);
    }

    // 20: payments, invoice and instalments.
    {
        db::TIBQuery pag(bd, &g.tr);
        std::string descricao;
        LerConfiguracao("notafiscal.pagamentos.descricao_credito_trocas", "Crédito de trocas", true, descricao, bd);
        g.abrir(pag, TSQLVenda::Pagamentos(origens, ModeloServico(Modelo), Opcoes.IncluirServicos), origens,
                [&](db::TParams& p) { p.ParamByName("DESCRICAO_FP")->SetAsString(descricao); });
        int numeroPagamento = 0;
        for (pag.First(); !pag.Eof(); pag.Next()) {
            auto P = [&](const char* c) { return pag.FieldByName(c); };
            if (moeda(P("VALOR_RECEBIDO")) <= Currency()) continue;
            cmd["ITEM"].SetAsInteger(++numeroPagamento);
            cmd["TIPO_PAGAMENTO"].AssignField(*P("TIPO"));
            cmd["FORMA_PAGAMENTO"].AssignField(*P("TIPO_NFCE"));
            cmd["DESCRICAO"].AssignField(*P("DESCRICAO"));
            cmd["VALOR"].SetAsCurrency(moeda(P("VALOR_RECEBIDO")));
            cmd["VALOR_TROCO"].SetAsCurrency(moeda(P("VALOR_TROCO")));
            const std::string cnpj = ManterCaracteres(texto(P("CNPJ_CONVENIO")),
                                                      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
            if (cnpj.empty())
                cmd["CNPJ_OPERADORA_CARTAO"].Clear();
            else
                cmd["CNPJ_OPERADORA_CARTAO"].SetAsString(cnpj);
            const std::string bandeira = rtl::Trim(texto(P("BANDEIRA_CARTAO")));
            if (bandeira.empty())
                cmd["BANDEIRA_CARTAO"].Clear();
            else
                cmd["BANDEIRA_CARTAO"].SetAsString(bandeira);
            cmd["CODIGO_AUTORIZACAO_CARTAO"].SetAsString(texto(P("PIX_E2E")) + texto(P("NUMERO_AUTORIZACAO")));
            const std::string titular = ManterCaracteres(texto(P("CPF_CNPJ_TITULAR")), "0123456789");
            if (titular.size() == 14)
                cmd["CNPJ_RECEBEDOR"].SetAsString(texto(P("CPF_CNPJ_TITULAR")));
            else
                cmd["CNPJ_RECEBEDOR"].Clear();
            auto cols = colunas({"ID_NOTAFISCAL", "ITEM", "TIPO_PAGAMENTO", "FORMA_PAGAMENTO", "DESCRICAO", "VALOR",
                                 "VALOR_TROCO", "CNPJ_OPERADORA_CARTAO", "BANDEIRA_CARTAO", "CODIGO_AUTORIZACAO_CARTAO"});
            if (cfg.PagamentoComRecebedor) cols.emplace_back("CNPJ_RECEBEDOR", "");
            cmd.Executar(insercao("NF_PAGAMENTOS", cols));
        }
    }
    if (Modelo != "65" && LerConfiguracaoBool("notafiscal.gerar_parcelas", true, true, bd)) {
        db::TIBQuery fat(bd, &g.tr);
        g.abrir(fat, TSQLVenda::Fatura(origens, ModeloServico(Modelo), Opcoes.IncluirServicos), origens);
        const Currency aPrazo = moeda(fat.FieldByName("FATURA_APRAZO"));
        if (!fat.IsEmpty() && aPrazo > Currency()) {
            const Currency subtotal = moeda(fat.FieldByName("FATURA_SUBTOTAL"));
            const Currency desconto = moeda(fat.FieldByName("FATURA_DESCONTO"));
            Currency d;
            if (!subtotal.IsZero()) {
                const V p = V(desconto) / V(subtotal) * 100;
                // With the whole subtotal as discount there is no discount to carry.
                if (p < V(100)) d = r2(V(cur(V(aPrazo) * V(cur(p)) / (V(100) - V(cur(p))))));
            }
            if (fat.FieldByName("QTD_REGISTROS")->AsInteger() == 1)
                cmd["FATURA_NUMERO"].AssignField(*fat.FieldByName("FATURA_NUMERO"));
            else
                cmd["FATURA_NUMERO"].Clear();
            cmd["FATURA_SUBTOTAL"].SetAsCurrency(aPrazo + d);
            cmd["FATURA_DESCONTO"].SetAsCurrency(d);
            cmd.Executar("update NOTASFISCAIS set FATURA_NUMERO = :FATURA_NUMERO, FATURA_SUBTOTAL = :FATURA_SUBTOTAL, "
                         "FATURA_DESCONTO = :FATURA_DESCONTO where ID_NOTAFISCAL = :ID_NOTAFISCAL");
        }
        db::TIBQuery parc(bd, &g.tr);
        g.abrir(parc, TSQLVenda::Parcelas(origens, ModeloServico(Modelo), Opcoes.IncluirServicos, Opcoes.AtualizarParcelas),
                origens, [&](db::TParams& p) {
                    if (db::TParam* d = p.FindParam("DATA_EMISSAO")) d->SetAsDate(static_cast<int>(DataEmissao));
                });
        int numeroParcela = 0;
        const bool aPrazoOrigem = O("TIPO_PAGAMENTO")->AsInteger() == 1;
        for (parc.First(); !parc.Eof(); parc.Next()) {
            ++numeroParcela;
            const int parcela = parc.FieldByName("PARCELA")->AsInteger();
            if (parcela < 1 && !aPrazoOrigem) continue;
            cmd["NUM_PARCELA"].SetAsInteger(numeroParcela);
            std::string numero = rtl::Format("%7.7d", {parc.FieldByName("NUMERO")->AsInteger()});
            if (parcela > 0) numero += rtl::Format("/%2.2d", {parcela});
            cmd["NUMERO"].SetAsString(numero);
            cmd["DATA_VENCTO"].AssignField(*parc.FieldByName("DATAVENCTO"));
            cmd["VALOR"].SetAsCurrency(moeda(parc.FieldByName("VALOR")));
            cmd.Executar(insercao("PARCELAS_NOTAFISCAL",
                                  colunas({"ID_NOTAFISCAL", "NUM_PARCELA", "NUMERO", "DATA_VENCTO", "VALOR"})));
        }
    }

    // 21: texts.
    auto textoNota = [&](int codigo) {
        if (codigo <= 0) return;
        cmd["TEXTO"].SetAsInteger(codigo);
        cmd.Executar("update or insert into NOTASFISCAIS_TEXTOS (ID_NOTAFISCAL, TEXTO) values (:ID_NOTAFISCAL, :TEXTO)");
    };
    for (int c : Dados.InfComplementares) textoNota(c);
    for (int c : Dados.ObsFiscais) textoNota(c);
    if (Modelo == "55" || Modelo == "01") {
        db::TIBQuery tx(bd, &g.tr);
        g.abrir(tx, TSQLVenda::Textos(origens, ufFixa, CFOP, (CFOP == 5929 || CFOP == 6929) && !cfg.CodAjusteVinculada.empty()),
                origens, parUF);
        std::vector<int> codigos;
        for (tx.First(); !tx.Eof(); tx.Next()) codigos.push_back(tx.FieldByName("CODIGO")->AsInteger());
        for (int c : codigos) textoNota(c);
    }

    // 22: referenced documents and notes.
    for (const TProcesso& p : Dados.Processos) {
        cmd["NUMERO"].SetAsString(p.Numero);
        cmd["ORIGEM"].SetAsInteger(p.Origem);
        cmd.Executar(insercao("NF_PROCESSOS", colunas({"ID_NOTAFISCAL", "NUMERO", "ORIGEM"})));
    }
    int n = 0;
    for (const TDocArrecadacao& d : Dados.DocsArrecadacao) {
        cmd["ITEM"].SetAsInteger(++n);
        cmd["CODIGO_DA"].SetAsInteger(d.Modelo);
        cmd["UF"].SetAsString(d.UF);
        cmd["NUMERO"].SetAsString(d.Numero);
        cmd["AUTENTICACAO"].SetAsString(d.Autenticacao);
        cmd["VALOR"].SetAsCurrency(d.Valor);
        cmd["DATA_VENCIMENTO"].SetAsDate(d.DataVencimento);
        cmd["DATA_PAGAMENTO"].SetAsDate(d.DataPagamento);
        cmd.Executar(insercao("NF_DA", colunas({"ID_NOTAFISCAL", "ITEM", "CODIGO_DA", "UF", "NUMERO", "AUTENTICACAO",
                                                "VALOR", "DATA_VENCIMENTO", "DATA_PAGAMENTO"})));
    }
    n = 0;
    for (const TDocFiscal& d : Dados.DocsFiscais) {
        cmd["ITEM"].SetAsInteger(++n);
        cmd["TIPO"].SetAsInteger(d.TipoOperacao);
        cmd["EMITENTE"].SetAsInteger(d.Emissao);
        cmd["PESSOA"].SetAsInteger(d.Codigo);
        cmd["CODIGO_MODELO"].SetAsString(d.Modelo);
        cmd["SERIE"].SetAsString(d.Serie);
        cmd["SUBSERIE"].SetAsString(rtl::IntToStr(d.Subserie));
        cmd["NUMERO"].SetAsInteger(rtl::StrToIntDef(d.Numero, 0));
        cmd["DATA_EMISSAO"].SetAsDate(d.DataEmissao);
        cmd.Executar(insercao("NF_DF", colunas({"ID_NOTAFISCAL", "ITEM", "TIPO", "EMITENTE", "PESSOA", "CODIGO_MODELO",
                                                "SERIE", "SUBSERIE", "NUMERO", "DATA_EMISSAO"})));
    }
    n = 0;
    for (const TCupomFiscal& c : Dados.CuponsFiscais) {
        cmd["ITEM"].SetAsInteger(++n);
        cmd["CODIGO_MODELO"].SetAsString(c.CodigoModelo);
        cmd["SERIE_ECF"].SetAsString(c.SerieECF);
        cmd["CAIXA_ECF"].SetAsInteger(c.CaixaECF);
        cmd["NUMERO"].SetAsInteger(c.Numero);
        cmd["DATA_EMISSAO"].SetAsDate(c.DataEmissao);
        cmd.Executar(insercao("NF_CF", colunas({"ID_NOTAFISCAL", "ITEM", "CODIGO_MODELO", "SERIE_ECF", "CAIXA_ECF",
                                                "NUMERO", "DATA_EMISSAO"})));
    }
    if (referenciaConsumidor || LerConfiguracaoBool("notafiscal.sempre_referenciar_nfce", false, true, bd)) {
        db::TIBQuery ref(bd, &g.tr);
        g.abrir(ref, TSQLVenda::NFCeReferenciadas(origens), origens);
        std::vector<std::string> chaves;
        for (ref.First(); !ref.Eof(); ref.Next()) {
            std::string chave = texto(ref.FieldByName("NFE_CHAVE"));
            if (chave.empty())
                chave = MontarChaveAcesso(UFParaCodigoUF(ufEmpresa), ref.FieldByName("DATAEMISSAO")->AsDateTime(),
                                          ManterCaracteres(parametros.GetCNPJCPF(), "0123456789"),
                                          rtl::StrToIntDef(texto(ref.FieldByName("SERIE")), 0),
                                          ref.FieldByName("NUMERO")->AsInteger(),
                                          ref.FieldByName("NFE_TIPO_EMISSAO")->AsInteger(),
                                          ref.FieldByName("CODIGO")->AsInteger(),
                                          rtl::StrToIntDef(texto(ref.FieldByName("MODELO")), 65));
            chaves.push_back(chave);
        }
        for (const std::string& c : chaves) {
            cmd["CHAVE_NFE"].SetAsString(c);
            cmd.Executar("update or insert into NF_NFE (ID_NOTAFISCAL, CHAVE_NFE) values (:ID_NOTAFISCAL, :CHAVE_NFE)");
        }
    }

    // 23: the sources point at the note.
    {
        TIBSQL q(bd, &g.tr);
        q.SQL().SetText("insert into VENDAS_NOTASFISCAIS (NUMERO, ID_NOTAFISCAL) select NUMERO, :ID_NOTAFISCAL from "
                        "VENDAS where NUMERO in " + origens.ListaParametros());
        origens.Atribuir(q.Params());
        q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
        q.ExecQuery();
        q.Close();
    }
    // 24: service orders billed with the note.
    if (LerConfiguracaoInt("os.modo_faturamento", 1, true, bd) == 2) {
        int existe = 0;
        {
            TIBSQL q(bd, &g.tr);
            q.SQL().SetText("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'ORDSERV'");
            q.ExecQuery();
            existe = q.Fields(0)->AsInteger();
            q.Close();
        }
        if (existe) {
            TIBSQL q(bd, &g.tr);
            q.SQL().SetText("update ORDSERV set SITUACAO = 4, DATA_ENCERRAMENTO = coalesce(DATA_ENCERRAMENTO, "
                            "current_date), HORA_ENCERRAMENTO = coalesce(HORA_ENCERRAMENTO, current_time) where NUMERO in " +
                            origens.ListaParametros());
            origens.Atribuir(q.Params());
            q.ExecQuery();
            q.Close();
        }
    }
    // 25: the next number is the note's + 1.
    SetProximoNumero(Modelo, Serie, &g.tr, Numero + 1, TipoNF);
    // 26: the audit row.
    {
        TIBSQL q(bd, &g.tr);
        q.SQL().SetText("execute procedure SP_GERALOG(:TABELA, :TIPO, :CHAVE, :USUARIO, :SUPERVISOR, :TERMINAL, "
                        ":DATAHORA, :JUSTIFICATIVA)");
        q.ParamByName("TABELA")->SetAsString("NOTASFISCAIS");
        q.ParamByName("TIPO")->SetAsString("I");
        q.ParamByName("CHAVE")->SetAsString(rtl::IntToStr(id));
        q.ParamByName("USUARIO")->SetAsInteger(Usuario);
        q.ParamByName("SUPERVISOR")->Clear();
        q.ParamByName("TERMINAL")->SetAsString(rtl::Trim(NomeComputador()));
        q.ParamByName("DATAHORA")->Clear();
        q.ParamByName("JUSTIFICATIVA")->Clear();
        q.ExecQuery();
        q.Close();
    }
    // 27.
    guarda.Commit();
    return id;
}

}  // namespace quarv
