#include "business/transport/ConhecimentoDados.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "business/invoices/NotaFiscalDados.h"
#include "fiscal/nfe/CertificadoEmpresa.h"
#include "business/invoices/issuing/ServicosFiscaisParametros.h"
#include "business/tax/ValorExato.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "business/transport/NumeracaoTransporte.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Graphics.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;
using db::TIBSQL;

namespace {

// The columns of each table, as AdicionarCamposLista reads them.
const char* const CamposConhecimento =
    "ID:i MODELO:s4 SERIE:s4 NUMERO:i SITUACAO:i EMISSAO:t CFOP:i NATUREZA_OPERACAO:s120 CRT:i "
    "CTE_MODAL:c2 CTE_TIPO_SERVICO:i CTE_FINALIDADE:i CTE_FORMA_EMISSAO:i CTE_CHAVE:c44 CTE_RECIBO:s40 "
    "CTE_PROTOCOLO_AUTORIZACAO:s40 CTE_DATAHORA_AUTORIZACAO:t CTE_PROTOCOLO_CANCELAMENTO:s40 "
    "FORMA_PAGAMENTO:i CTE_REFERENCIADO:c44 CIDADE_EMISSAO:s50 UF_EMISSAO:c2 CIDADE_INICIO:s50 "
    "UF_INICIO:c2 CIDADE_TERMINO:s50 UF_TERMINO:c2 RETIRADA:i DETALHES_RETIRADA:s256 CTE_GLOBALIZADO:i "
    "TOMADOR:i TEM_LOCAL_COLETA:i TEM_LOCAL_ENTREGA:i CTE_XML:m OBS_GERAIS:m CODIGO_REMETENTE:i "
    "NOME_REMETENTE:s120 FANTASIA_REMETENTE:s60 CPFCNPJ_REMETENTE:s18 IE_REMETENTE:s20 "
    "LOGRADOURO_REMETENTE:s60 NUMERO_REMETENTE:s11 COMPLEMENTO_REMETENTE:s60 BAIRRO_REMETENTE:s60 "
    "CEP_REMETENTE:c10 CIDADE_REMETENTE:s50 UF_REMETENTE:c2 TELEFONE_REMETENTE:s30 EMAIL_REMETENTE:s60 "
    "CODIGO_DESTINATARIO:i NOME_DESTINATARIO:s120 CPFCNPJ_DESTINATARIO:s18 IE_DESTINATARIO:s20 "
    "LOGRADOURO_DESTINATARIO:s60 NUMERO_DESTINATARIO:s11 COMPLEMENTO_DESTINATARIO:s60 "
    "BAIRRO_DESTINATARIO:s60 CEP_DESTINATARIO:c10 CIDADE_DESTINATARIO:s50 UF_DESTINATARIO:c2 "
    "TELEFONE_DESTINATARIO:s30 EMAIL_DESTINATARIO:s60 CODIGO_TOMADOR:i NOME_TOMADOR:s120 "
    "FANTASIA_TOMADOR:s60 CPFCNPJ_TOMADOR:s18 IE_TOMADOR:s20 LOGRADOURO_TOMADOR:s60 NUMERO_TOMADOR:s11 "
    "COMPLEMENTO_TOMADOR:s60 BAIRRO_TOMADOR:s60 CEP_TOMADOR:c10 CIDADE_TOMADOR:s50 UF_TOMADOR:c2 "
    "TELEFONE_TOMADOR:s30 EMAIL_TOMADOR:s60 CODIGO_COLETA:i NOME_COLETA:s120 CPFCNPJ_COLETA:s18 "
    "LOGRADOURO_COLETA:s60 NUMERO_COLETA:s11 COMPLEMENTO_COLETA:s60 BAIRRO_COLETA:s60 CEP_COLETA:c10 "
    "CIDADE_COLETA:s50 UF_COLETA:c2 CODIGO_EXPEDIDOR:i NOME_EXPEDIDOR:s120 CPFCNPJ_EXPEDIDOR:s18 "
    "IE_EXPEDIDOR:s20 LOGRADOURO_EXPEDIDOR:s60 NUMERO_EXPEDIDOR:s11 COMPLEMENTO_EXPEDIDOR:s60 "
    "BAIRRO_EXPEDIDOR:s60 CEP_EXPEDIDOR:c10 CIDADE_EXPEDIDOR:s50 UF_EXPEDIDOR:c2 TELEFONE_EXPEDIDOR:s30 "
    "EMAIL_EXPEDIDOR:s60 CODIGO_ENTREGA:i NOME_ENTREGA:s120 CPFCNPJ_ENTREGA:s18 LOGRADOURO_ENTREGA:s60 "
    "NUMERO_ENTREGA:s11 COMPLEMENTO_ENTREGA:s60 BAIRRO_ENTREGA:s60 CEP_ENTREGA:c10 CIDADE_ENTREGA:s50 "
    "UF_ENTREGA:c2 CODIGO_RECEBEDOR:i NOME_RECEBEDOR:s120 CPFCNPJ_RECEBEDOR:s18 IE_RECEBEDOR:s20 "
    "LOGRADOURO_RECEBEDOR:s30 NUMERO_RECEBEDOR:s11 COMPLEMENTO_RECEBEDOR:s60 BAIRRO_RECEBEDOR:s60 "
    "CEP_RECEBEDOR:c10 CIDADE_RECEBEDOR:s50 UF_RECEBEDOR:c2 TELEFONE_RECEBEDOR:s30 EMAIL_RECEBEDOR:s60 "
    "SUFRAMA_DESTINATARIO:s9 TIPO_IE_TOMADOR:i PRESTACAO_VALOR:n2 PRESTACAO_VALOR_RECEBER:n2 "
    "FATURA_NUMERO:s20 FATURA_VALOR_ORIGINAL:n2 FATURA_VALOR_DESCONTO:n2 FATURA_VALOR_LIQUIDO:n2 "
    "ICMS_CST:c3 ICMS_REDUCAO_BC:f ICMS_BC:n2 ICMS_VALOR:n2 ICMS:n4 ICMS_CREDITO:n2 ICMS_DESONERADO:n2 "
    "ICMS_CBENEF:c10 ICMS_BC_UF_DEST:n2 ICMS_UF_DEST:n4 ICMS_FCP:n4 ICMS_INTERESTADUAL:n4 "
    "ICMS_PARTILHA:f VALOR_FCP:n2 VALOR_ICMS_UF_DEST:n2 VALOR_ICMS_UF_REM:n2 PIS_CST:c2 COFINS_CST:c2 "
    "PIS_BC:n2 COFINS_BC:n2 VALOR_PIS:n2 VALOR_COFINS:n4 PIS:n4 COFINS:n4 VALOR_INSS:n2 VALOR_CSLL:n2 "
    "VALOR_IR:n2 CARGA_TRIBUTARIA:f ICMS_INF_ADICIONAIS:m CARGA_VALOR:n2 CARGA_PROD_PREDOM:s40 "
    "CARGA_OUTRAS_CARAC:s40 VALOR_CARGA_AVERBACAO:n2 RNTRC:s8 PREV_ENTREGA:t IND_LOTACAO:i TAF:b "
    "NUM_REG_ESTADUAL:b CTRB_SERIE:s10 CTRB_NUMERO:s10 SERVICO_DESCRICAO:s40 "
    "CARACTERISTICAS_ADICIONAIS:s20 CARACTERISTICAS_SERVICO:s40 CHAVE_CTE_SUBSTITUIDO:s44 "
    "TIPO_DOC_TOMADOR:c2 CHAVE_DOC_TOMADOR:s44 CPFCNPJ_DOC_TOMADOR:s18 SERIE_DOC_TOMADOR:s4 "
    "SUBSERIE_DOC_TOMADOR:s11 NUMERO_DOC_TOMADOR:i EMISSAO_DOC_TOMADOR:d VALOR_DOC_TOMADOR:n4 "
    "ALTERACAO_TOMADOR:i CHAVE_CTE_ANULADO:s44 CHAVE_CTE_COMPLEMENTADO:c44 "
    "=HORA_EMISSAO:h =DESCRICAO_BENEF:s340";

const char* const CamposConhecimentoNfe =
    "CONHECIMENTO_ID:i NFE_CHAVE:c44 NFE_PIN:c9 NFE_DATA_PREV_ENTREGA:d ";

const char* const CamposConhecimentoNf =
    "ID:i ITEM:i NUMERO_ROMANEIO:s20 NUMERO_PEDIDO:s20 MODELO:s3 SERIE:s4 NUMERO:i DATA_EMISSAO:d "
    "BASECALC_ICMS:n2 VALOR_ICMS:n2 BASECALC_ICMS_ST:n2 VALOR_ICMS_ST:n2 VALOR_PRODUTOS:n2 VALOR_NOTA:n2 "
    "CFOP:i PESO_TOTAL:f PIN_SUFRAMA:c9 PREV_ENTREGA:d ";

const char* const CamposConhecimentoOd =
    "ID:i ITEM:i TIPO:c2 DESCRICAO:s120 NUMERO:s20 DATA_EMISSAO:d VALOR:n2 PREV_ENTREGA:d ";

const char* const CamposConhecimentoCarga =
    "ID:i ITEM:i UNIDADE:c2 TIPO:s20 QUANTIDADE:f VALOR:n2 ";

const char* const CamposConhecimentoComponente =
    "ID:i ITEM:i NOME:s15 VALOR:n2 ";

const char* const CamposConhecimentoSeguro =
    "ID:i ITEM:i RESPONSAVEL:i NOME_SEGURADORA:s120 NUMERO_APOLICE:s60 NUMERO_AVERBACAO:s60 ";

const char* const CamposConhecimentoDocant =
    "ID:i ITEM:i CPF_CNPJ:s18 IE:s20 UF:c2 NOME:s120 TIPO:c2 SERIE:s4 SUBSERIE:s11 NUMERO:i "
    "DATA_EMISSAO:d CHAVE_DFE:c44 ";

const char* const CamposConhecimentoVeiculos =
    "ID:i ITEM:i RENAVAM:s11 PLACA:c8 TARA:i CAPACIDADE_KG:i CAPACIDADE_M3:i PROPRIEDADE:i TIPO:i "
    "TIPO_RODADO:i TIPO_CARROCERIA:i UF:c2 PROP_EMITENTE:i PROP_CPFCNPJ:s18 PROP_RNTRC:s20 "
    "PROP_NOME:s120 PROP_IE:s20 PROP_UF:c2 PROP_TIPO:i TAF:b NUMERO_REG_ESTADUAL:b ";

const char* const CamposConhecimentoMotoristas =
    "ID:i CPF:s14 NOME:s120 ";

const char* const CamposConhecimentoParcela =
    "ID:i ITEM:i NUMERO:s20 VENCIMENTO:d VALOR:n2 ";

const char* const CamposConhecimentoPassagem =
    "ID:i ITEM:i LOCAL_PASSAGEM:s20 ";

const char* const CamposConhecimentoAquaviario =
    "ID:i BASECALC_AFRMM:n2 VALOR_AFRMM:n2 IDENTIFICACAO_NAVIO:s120 NUMERO_VIAGEM:i DIRECAO:c1 IRIN:s10 "
    "TIPO_NAVEGACAO:i ";

const char* const CamposConhecimentoAquavBalsa =
    "ID:i ITEM:i DESCRICAO:s120 ";

const char* const CamposConhecimentoCc =
    "ID:i NUMERO:i DATA:d VERSAO:s15 PROTOCOLO_AUTORIZACAO:s40 DATAHORA_AUTORIZACAO:t CC_XML:m ";

const char* const CamposConhecimentoItemcc =
    "ID:i NUMERO:i ITEM:i GRUPO_ALTERADO:s50 CAMPO_ALTERADO:s50 ITEM_ALTERADO:i VALOR_ALTERADO:s256 ";

// A detail of the document on the module's transaction, with cached
// updates: its fields, its select by the document and its update statements.
void detalhe(db::TIBDataSet& d, db::TIBTransaction& tr, const char* nome, const std::string& tabela,
             const char* lista, const std::vector<std::string>& chaves, const char* ordem = "",
             const char* vinculo = "ID") {
    d.Name = nome;
    d.SetTransaction(&tr);
    d.SetCachedUpdates(true);
    const std::vector<std::string> colunas = AdicionarCamposLista(d, lista);
    d.SelectSQL().SetText("select " + JuntarColunas(colunas) + " from " + tabela + " where " + vinculo + " = :" +
                          vinculo + ordem);
    DefinirSQLAtualizacao(d, tabela, colunas, chaves);
}

// Runs a change with the field's change handler detached, put back also on
// error.
template <class F>
void semAlteracao(TField& campo, F trabalho) {
    db::TFieldNotifyEvent antes = std::move(campo.OnChange);
    campo.OnChange = nullptr;
    try {
        trabalho();
    } catch (...) {
        campo.OnChange = std::move(antes);
        throw;
    }
    campo.OnChange = std::move(antes);
}

// The same with the validation handlers of the fields detached.
template <class F>
void semValidacao(std::initializer_list<TField*> campos, F trabalho) {
    std::vector<db::TFieldNotifyEvent> antes;
    for (TField* c : campos) {
        antes.push_back(std::move(c->OnValidate));
        c->OnValidate = nullptr;
    }
    auto repor = [&] {
        size_t i = 0;
        for (TField* c : campos) c->OnValidate = std::move(antes[i++]);
    };
    try {
        trabalho();
    } catch (...) {
        repor();
        throw;
    }
    repor();
}

}  // namespace

std::string NomeSituacaoConhecimento(int Situacao) {
    static const char* const nomes[] = {"Normal", "Cancelado", "Inutilizado", "Denegado", "Em edição"};
    return Situacao >= 0 && Situacao < 5 ? nomes[Situacao] : "";
}

TDMConhecimento::TDMConhecimento(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno), FCTe(std::make_unique<TREZoCTe>()) {
    SetName("DMConhecimento");
    const std::vector<std::string> colunas = AdicionarCamposLista(TabelaPrincipal, CamposConhecimento);
    for (TField* f : TabelaPrincipal.Fields())
        if (f->FieldName() != "HORA_EMISSAO" && f->FieldName() != "DESCRICAO_BENEF") f->Origin = "CT." + f->FieldName();
    TabelaPrincipal.FieldByName("HORA_EMISSAO")->Origin = "cast(CT.EMISSAO as TIME)";
    TabelaPrincipal.FieldByName("DESCRICAO_BENEF")->Origin = "TAI.DESCRICAO";
    TField* id = TabelaPrincipal.FieldByName("ID");
    id->Tag = 1;
    id->SetDisplayLabel("#");
    for (const auto& [campo, rotulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"MODELO", "Modelo"}, {"SERIE", "Série"}, {"NUMERO", "Número"}, {"EMISSAO", "Emissão"},
             {"SITUACAO", "Situação"}, {"HORA_EMISSAO", "Hora"}})
        TabelaPrincipal.FieldByName(campo)->SetDisplayLabel(rotulo);
    TabelaPrincipal.FieldByName("HORA_EMISSAO")->EditMask = "00:00;1;_";
    TabelaPrincipal.FieldByName("HORA_EMISSAO")->DisplayFormat = "hh:nn";
    TabelaPrincipal.FieldByName("PRESTACAO_VALOR")->SetDisplayLabel("Valor Total da Prestação de Serviços");
    TabelaPrincipal.FieldByName("CARGA_TRIBUTARIA")->SetDisplayLabel("Total de tributos");
    TabelaPrincipal.AddField("VALOR_TRIBUTOS", TFieldType::ftCurrency, 0, db::TFieldKind::fkCalculated);
    DefinirSQLAtualizacao(TabelaPrincipal, "CONHECIMENTO", colunas, {"ID"}, GetSQLPrincipal() + "\nwhere CT.ID = :ID");
    TabelaPrincipal.GeneratorField = {"GEN_CONHECIMENTO_ID", "ID", 1, db::TIBGeneratorApplyEvent::gaeOnNewRecord};
    TabelaPrincipal.FieldByName("SERIE")->OnChange = [this](TField& f) { GetProximoNumero(f); };
    TabelaPrincipal.AfterEdit = [this](TDataSet&) { PrepararAquaviario(); };
    TabelaPrincipal.AfterPost = [this](TDataSet& d) {
        FNaturezaOperacao = d.FieldByName("NATUREZA_OPERACAO")->AsString();
        FDescricaoBenef = d.FieldByName("DESCRICAO_BENEF")->AsString();
    };
    TabelaPrincipal.BeforePost = [](TDataSet& d) {
        // The typed time goes back into the issue date and time.
        TField& emissao = *d.FieldByName("EMISSAO");
        TField& hora = *d.FieldByName("HORA_EMISSAO");
        if (emissao.IsNull()) return;
        const double dia = static_cast<double>(static_cast<long long>(emissao.AsDateTime()));
        const double h = hora.IsNull() ? 0 : hora.AsDateTime() - static_cast<long long>(hora.AsDateTime());
        semAlteracao(emissao, [&] { emissao.SetAsDateTime(dia + h); });
    };
    TabelaPrincipal.OnCalcFields = [this](TDataSet& d) { d.FieldByName("VALOR_TRIBUTOS")->SetAsCurrency(ValorTributos()); };

    AdicionarCamposLista(TabelaDetalhe, CamposConhecimentoNfe);
    TabelaDetalhe.SelectSQL().SetText(
        "select CONHECIMENTO_ID, NFE_CHAVE, NFE_PIN, NFE_DATA_PREV_ENTREGA from CONHECIMENTO_NFE "
        "where CONHECIMENTO_ID = :CONHECIMENTO_ID");
    DefinirSQLAtualizacao(TabelaDetalhe, "CONHECIMENTO_NFE",
                          {"CONHECIMENTO_ID", "NFE_CHAVE", "NFE_PIN", "NFE_DATA_PREV_ENTREGA"},
                          {"CONHECIMENTO_ID", "NFE_CHAVE"});
    TabelaDetalhe.FieldByName("NFE_CHAVE")->SetDisplayLabel("Chave da NF-e");
    TabelaDetalhe.FieldByName("NFE_PIN")->SetDisplayLabel("PIN SUFRAMA");
    TabelaDetalhe.FieldByName("NFE_DATA_PREV_ENTREGA")->SetDisplayLabel("Previsão de Entrega");

    const char* const ordem = "\norder by ID, ITEM";
    db::TIBTransaction& tr = TRLocal;
    detalhe(dstNF, tr, "dstNF", "CONHECIMENTO_NF", CamposConhecimentoNf, {"ID", "ITEM"}, ordem);
    detalhe(dstOutros, tr, "dstOutros", "CONHECIMENTO_OD", CamposConhecimentoOd, {"ID", "ITEM"});
    detalhe(dstCarga, tr, "dstCarga", "CONHECIMENTO_CARGA", CamposConhecimentoCarga, {"ID", "ITEM"});
    detalhe(dstComponente, tr, "dstComponente", "CONHECIMENTO_COMPONENTE", CamposConhecimentoComponente,
            {"ID", "ITEM"});
    detalhe(dstSeguro, tr, "dstSeguro", "CONHECIMENTO_SEGURO", CamposConhecimentoSeguro, {"ID", "ITEM"}, ordem);
    detalhe(dstDocAnterior, tr, "dstDocAnterior", "CONHECIMENTO_DOCANT", CamposConhecimentoDocant, {"ID", "ITEM"},
            ordem);
    detalhe(dstVeiculos, tr, "dstVeiculos", "CONHECIMENTO_VEICULOS", CamposConhecimentoVeiculos, {"ID", "ITEM"},
            ordem);
    detalhe(dstMotoristas, tr, "dstMotoristas", "CONHECIMENTO_MOTORISTAS", CamposConhecimentoMotoristas,
            {"ID", "CPF"});
    detalhe(dstParcelas, tr, "dstParcelas", "CONHECIMENTO_PARCELA", CamposConhecimentoParcela, {"ID", "ITEM"});
    detalhe(dstPassagem, tr, "dstPassagem", "CONHECIMENTO_PASSAGEM", CamposConhecimentoPassagem, {"ID", "ITEM"});
    detalhe(dstAquaviario, tr, "dstAquaviario", "CONHECIMENTO_AQUAVIARIO", CamposConhecimentoAquaviario, {"ID"});
    detalhe(dstBalsa, tr, "dstBalsa", "CONHECIMENTO_AQUAV_BALSA", CamposConhecimentoAquavBalsa, {"ID", "ITEM"});
    dstVeiculos.FieldByName("RENAVAM")->Required = true;
    dstVeiculos.FieldByName("PLACA")->EditMask = "AAAAAA9;0;_";
    dstMotoristas.FieldByName("CPF")->Required = true;
    dstPassagem.FieldByName("LOCAL_PASSAGEM")->SetDisplayLabel("UF");
    dstNF.FieldByName("PESO_TOTAL")->SetDisplayLabel("Peso Total Kg");
    dstNF.FieldByName("NUMERO_ROMANEIO")->SetDisplayLabel("Romaneio Nº");
    dstNF.FieldByName("NUMERO_PEDIDO")->SetDisplayLabel("Pedido Nº");
    dstCarga.FieldByName("TIPO")->SetDisplayLabel("Tipo de Medida");
    // Typed codes keep their first two characters.
    dstNF.FieldByName("MODELO")->OnSetText = [](TField& f, const std::string& t) { f.SetAsString(rtl::Copy(t, 1, 2)); };
    dstOutros.FieldByName("TIPO")->OnSetText = [](TField& f, const std::string& t) {
        f.SetAsString(rtl::Copy(t, 1, 2));
    };

    // The letters and the access-key code: read only.
    dstCC.Name = "dstCC";
    dstCC.SetTransaction(&TRLocal);
    dstCC.SetCachedUpdates(true);
    dstCC.SelectSQL().SetText("select " + JuntarColunas(AdicionarCamposLista(dstCC, CamposConhecimentoCc)) +
                              " from CONHECIMENTO_CC where ID = :ID order by NUMERO");
    dstCC.AfterScroll = [this](TDataSet& d) {
        const int idCT = d.Active() && !d.IsEmpty() ? d.FieldByName("ID")->AsInteger() : 0;
        const int numero = d.Active() && !d.IsEmpty() ? d.FieldByName("NUMERO")->AsInteger() : 0;
        dstCCItem.Close();
        dstCCItem.ParamByName("ID")->SetAsInteger(idCT);
        dstCCItem.ParamByName("NUMERO")->SetAsInteger(numero);
        dstCCItem.Open();
    };
    dstCCItem.Name = "dstCCItem";
    dstCCItem.SetTransaction(&TRLocal);
    dstCCItem.SetCachedUpdates(true);
    dstCCItem.SelectSQL().SetText("select " +
                                  JuntarColunas(AdicionarCamposLista(dstCCItem, CamposConhecimentoItemcc)) +
                                  " from CONHECIMENTO_ITEMCC where ID = :ID and NUMERO = :NUMERO order by ITEM");
    dstNFECodigo.Name = "dstNFECodigo";
    dstNFECodigo.SetTransaction(&TRLocal);
    AdicionarCamposLista(dstNFECodigo, "MODELO:s3 SERIE:s4 NUMERO:i CODIGO:i DV:s1");
    dstNFECodigo.SelectSQL().SetText(
        "select MODELO, SERIE, NUMERO, CODIGO, DV from NFE_CODIGO where MODELO = :MODELO and SERIE = :SERIE and "
        "NUMERO = :NUMERO");

    // The numbered details: a new line takes the counter + 1, a posted one
    // raises it, a deletion reloads it from the last line (the cargo keeps
    // it until the document is read again).
    for (db::TIBDataSet* d : {&dstDocAnterior, &dstSeguro, &dstVeiculos, &dstNF, &dstOutros, &dstCarga, &dstPassagem,
                              &dstComponente, &dstParcelas, &dstBalsa})
        FNumerados.push_back({d, 0, d != &dstCarga});
    auto idAtual = [this] { return TabelaPrincipal.FieldByName("ID")->AsInteger(); };
    for (TNumerado& n : FNumerados) {
        db::TIBDataSet* d = n.DataSet;
        d->OnNewRecord = [this, d, idAtual](TDataSet& ds) {
            ds.FieldByName("ID")->SetAsInteger(idAtual());
            ds.FieldByName("ITEM")->SetAsInteger(numerado(*d)->Contador + 1);
            if (d == &dstNF) {
                for (const char* c : {"BASECALC_ICMS", "VALOR_ICMS", "BASECALC_ICMS_ST", "VALOR_ICMS_ST",
                                      "VALOR_PRODUTOS", "VALOR_NOTA"})
                    ds.FieldByName(c)->SetAsCurrency(0);
                ds.FieldByName("PESO_TOTAL")->SetAsFloat(0);
            } else if (d == &dstCarga) {
                ds.FieldByName("QUANTIDADE")->SetAsFloat(0);
                ds.FieldByName("VALOR")->SetAsCurrency(0);
            } else if (d == &dstComponente || d == &dstOutros || d == &dstParcelas) {
                ds.FieldByName("VALOR")->SetAsCurrency(0);
            } else if (d == &dstSeguro) {
                ds.FieldByName("RESPONSAVEL")->SetAsInteger(0);
            } else if (d == &dstVeiculos) {
                ds.FieldByName("PROP_EMITENTE")->SetAsInteger(1);
            }
        };
        d->AfterPost = [this, d](TDataSet& ds) {
            TNumerado& m = *numerado(*d);
            m.Contador = std::max(m.Contador, ds.FieldByName("ITEM")->AsInteger());
            if (d == &dstCarga) atualizarValorCarga();
        };
        if (n.ReduzAoExcluir)
            d->AfterDelete = [this, d](TDataSet&) { numerado(*d)->Contador = GetUltimoValor(*d, "ITEM"); };
    }
    dstMotoristas.OnNewRecord = [idAtual](TDataSet& ds) { ds.FieldByName("ID")->SetAsInteger(idAtual()); };
    dstAquaviario.OnNewRecord = [idAtual](TDataSet& ds) {
        ds.FieldByName("ID")->SetAsInteger(idAtual());
        ds.FieldByName("BASECALC_AFRMM")->SetAsCurrency(0);
        ds.FieldByName("VALOR_AFRMM")->SetAsCurrency(0);
        ds.FieldByName("TIPO_NAVEGACAO")->SetAsInteger(0);
    };
    for (const auto& [campo, rotulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CODIGO_REMETENTE", "Cód. Remetente"}, {"CODIGO_DESTINATARIO", "Cód. Destinatário"},
             {"CODIGO_TOMADOR", "Cód. Tomador"}, {"CODIGO_EXPEDIDOR", "Cód. Expedidor"},
             {"CODIGO_ENTREGA", "Cód. Entrega"}, {"CFOP", "CFOP"}})
        TabelaPrincipal.FieldByName(campo)->SetDisplayLabel(rotulo);
    ligarRegras();
}

TDMConhecimento::~TDMConhecimento() = default;

TDMConhecimento::TNumerado* TDMConhecimento::numerado(const db::TIBDataSet& DataSet) {
    for (TNumerado& n : FNumerados)
        if (n.DataSet == &DataSet) return &n;
    return nullptr;
}

const TDMConhecimento::TNumerado* TDMConhecimento::numerado(const db::TIBDataSet& DataSet) const {
    for (const TNumerado& n : FNumerados)
        if (n.DataSet == &DataSet) return &n;
    return nullptr;
}

int TDMConhecimento::Contador(const db::TIBDataSet& DataSet) const {
    const TNumerado* n = numerado(DataSet);
    return n ? n->Contador : 0;
}

std::string TDMConhecimento::GetSQLPrincipal() {
    std::string sql = "select CT.ID";
    for (const TField* f : TabelaPrincipal.Fields()) {
        const std::string& nome = f->FieldName();
        if (nome == "ID" || f->Calculated() || nome == "HORA_EMISSAO" || nome == "DESCRICAO_BENEF") continue;
        if (nome == "CTE_MODAL")
            sql += "\n, lpad(maxvalue(cast(trim(CT.CTE_MODAL) as INTEGER), 1), 2, '0') CTE_MODAL";
        else
            sql += "\n, CT." + nome;
    }
    sql += "\n, cast(CT.EMISSAO as TIME) HORA_EMISSAO\n, TAI.DESCRICAO DESCRICAO_BENEF\nfrom CONHECIMENTO CT"
           "\nleft outer join TIPO_AJUSTE_ICMS TAI on (TAI.CODIGO = CT.ICMS_CBENEF)";
    return sql;
}

void TDMConhecimento::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal, &TabelaDetalhe,  &dstCarga,   &dstDocAnterior, &dstVeiculos, &dstMotoristas,
                &dstSeguro,       &dstCC,          &dstCCItem,  &dstNF,          &dstOutros,   &dstPassagem,
                &dstComponente,   &dstParcelas,    &dstAquaviario, &dstBalsa};
}

void TDMConhecimento::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    for (db::TIBDataSet* d : {&dstNF, &dstOutros, &dstCarga, &dstComponente, &dstSeguro, &dstDocAnterior,
                              &dstVeiculos, &dstMotoristas, &dstParcelas, &dstPassagem, &dstAquaviario, &dstBalsa,
                              &dstCC, &dstCCItem, &dstNFECodigo}) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
    FNumeracao.reset();
    FRotaCTe.reset();
    FChaveEmOutroCTe.reset();
    if (FBancoDados && FBancoDados->Connected()) ConfigurarCTe();
}

void TDMConhecimento::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(4), ui::clOlive, "Em edição");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::clGray, "Cancelado");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(2), ui::clSilver, "Inutilizado");
}

void TDMConhecimento::ConfigurarCTe() {
    TParametros par(FBancoDados);
    db::TIBDatabase* bd = FBancoDados;
    FCampoValor = static_cast<int>(par.GetCampoValorCTe());
    // The environment is a setting ("1" production, "2" homologation), as
    // for the fiscal notes.
    FProducao = LerConfiguracaoInt("cte.ambiente", 2, true, bd) != 2;
    TConfiguracoesCTe& cfg = FCTe->Configuracoes();
    cfg.Geral().ValidarDigest = LerConfiguracaoBool("cte.validar_digest", true, true, bd);
    ConfigurarCertificadoEmpresa(cfg, par);
    cfg.WebServices().Ambiente = FProducao ? taProducao : taHomologacao;
    cfg.WebServices().SetSSLType(TipoSSLDaLista(par.GetSSLType()));
    cfg.WebServices().SetUF(par.GetUFWS());
    cfg.WebServices().Visualizar = LerConfiguracaoInt("cte.webservices.visualizar", 1, true, bd) != 0;
    cfg.WebServices().SetTimeOut(LerConfiguracaoInt("cte.timeout", 5000, true, bd));
    cfg.WebServices().QuebradeLinha = ";";
    ConfigurarArquivos(false);
    cfg.Arquivos().SetPathSchemas(ExpandirCaminho(par.GetPathSchemasCTe()));
    cfg.RespTec().IdCSRT = par.GetIdCSRT();
    cfg.RespTec().CSRT = par.GetCSRT();
    cfg.Geral().SetVersaoDF(cte::ve400);
    const int versao = LerConfiguracaoInt("cte.versao_xml", -1, true, bd);
    if (versao >= cte::ve200 && versao <= cte::ve400) cfg.Geral().SetVersaoDF(static_cast<cte::TVersaoCTe>(versao));
}

void TDMConhecimento::ConfigurarArquivos(bool CriarPastas) {
    TParametros par(FBancoDados);
    TConfiguracoesCTe& cfg = FCTe->Configuracoes();
    TArquivosConfCTe& arq = cfg.Arquivos();
    arq.Salvar = par.GetSalvarCTe();
    cfg.Geral().Salvar = par.GetSalvarCTeWS();
    cfg.WebServices().Salvar = cfg.Geral().Salvar;
    arq.OrdenacaoPath.Clear();
    if (par.GetSepararCNPJCTe()) arq.OrdenacaoPath.Add(opCNPJ);
    if (par.GetSepararModeloCTe()) arq.OrdenacaoPath.Add(opModelo);
    if (par.GetPastaMensalCTe()) {
        arq.OrdenacaoPath.Add(opData);
        arq.SetSepararPorMes(true);
    }
    arq.EmissaoPathCTe = true;
    arq.PathCTe = ExpandirCaminho(par.GetPathCTe());
    arq.PathInu = ExpandirCaminho(par.GetPathInuCTe());
    arq.PathEvento = ExpandirCaminho(par.GetPathEventoCTe());
    arq.SetPathSalvar(ExpandirCaminho(par.GetPathSalvarCTe()));
    if (!CriarPastas || !arq.Salvar) return;
    for (const std::string& pasta : {arq.PathCTe, arq.PathInu, arq.PathEvento, arq.PathSalvar()})
        if (!rtl::ForceDirectories(pasta) || !rtl::DirectoryExists(pasta))
            throw rtl::Exception(rtl::Format("Sem permissão de escrita no diretório %s", {pasta}));
}

// ---- Numbering ----

TDMNotaFiscal& TDMConhecimento::numeracao() {
    if (!FNumeracao) FNumeracao = std::make_unique<TDMNotaFiscal>(nullptr, FBancoDados);
    return *FNumeracao;
}

int TDMConhecimento::NumeroConfigurado(const std::string& Modelo, const std::string& Serie) {
    return numeracao().LerConfiguracaoNumero(Modelo, Serie, 0);
}

int TDMConhecimento::ProximoNumeroLivre(const std::string& Modelo, const std::string& Serie, int Inicio,
                                        db::TIBTransaction* Transacao) {
    return ProximoNumeroLivreTransporte(FBancoDados, TTabelaNumerada::Conhecimento, Modelo, Serie, Inicio, Transacao);
}

void TDMConhecimento::GetProximoNumero(TField&) {
    if (TabelaPrincipal.State() != db::TDataSetState::dsInsert) return;
    const std::string modelo = TabelaPrincipal.FieldByName("MODELO")->AsString();
    const std::string serie = TabelaPrincipal.FieldByName("SERIE")->AsString();
    if (modelo.empty() || serie.empty()) return;
    TabelaPrincipal.FieldByName("NUMERO")->SetAsInteger(
        ProximoNumeroLivre(modelo, serie, NumeroConfigurado(modelo, serie)));
}

void TDMConhecimento::confirmarNumero() {
    const int numero = TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    const int mantido = ConfirmarNumeroTransporte(
        FBancoDados, TRLocal, numeracao(), TTabelaNumerada::Conhecimento, TabelaPrincipal.FieldByName("MODELO")->AsString(),
        TabelaPrincipal.FieldByName("SERIE")->AsString(), TabelaPrincipal.FieldByName("ID")->AsInteger(), numero,
        AoBloquearNumero, FImportando, !FImportando || FImportandoProprio);
    if (mantido != numero) FNumeroCorrigido = mantido;
}

void TDMConhecimento::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    FNovoGravando = TabelaPrincipal.State() == db::TDataSetState::dsInsert ||
                    TabelaPrincipal.UpdateStatus() == db::TUpdateStatus::usInserted;
    FNumeroCorrigido = 0;
    limparModal();
}

void TDMConhecimento::AntesConfirmar() {
    TDMCadastro1xNQUARV::AntesConfirmar();
    if (FNovoGravando) confirmarNumero();
}

void TDMConhecimento::AposGravar() {
    TDMCadastro1xNQUARV::AposGravar();
    FNovoGravando = false;
    if (FNumeroCorrigido != 0) {
        FNumeroCorrigido = 0;
        TabelaPrincipal.RefreshRecord();
        abrirCodigoChave();
    }
}

void TDMConhecimento::limparModal() {
    const std::string modal = TabelaPrincipal.FieldByName("CTE_MODAL")->AsString();
    auto editar = [this] {
        if (TabelaPrincipal.State() == db::TDataSetState::dsBrowse) TabelaPrincipal.Edit();
    };
    if (modal != "01") {
        for (db::TIBDataSet* d : {&dstVeiculos, &dstMotoristas})
            if (d->Active())
                while (!d->IsEmpty()) {
                    d->First();
                    d->Delete();
                }
        editar();
        for (const char* c : {"RNTRC", "IND_LOTACAO", "TAF", "NUM_REG_ESTADUAL", "CTRB_SERIE", "CTRB_NUMERO"})
            TabelaPrincipal.FieldByName(c)->Clear();
    }
    const int id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    if (!dstAquaviario.Active() || dstAquaviario.ParamByName("ID")->AsInteger() != id) AbrirAquaviario();
    if (modal != "03" && !dstAquaviario.IsEmpty()) {
        if (dstAquaviario.State() != db::TDataSetState::dsBrowse) dstAquaviario.Cancel();
        if (!dstAquaviario.IsEmpty()) dstAquaviario.Delete();
    }
}

// ---- Defaults and the current row ----

void TDMConhecimento::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    TParametros par(FBancoDados);
    auto f = [&](const char* c) -> TField& { return *DataSet.FieldByName(c); };
    f("SITUACAO").SetAsInteger(4);
    f("NUMERO").SetAsInteger(0);
    f("MODELO").SetAsString("57");
    f("SERIE").SetAsString("1");
    // On the state's clock, as the document and its key carry it.
    const rtl::TDateTime agora = AgoraNoFuso(par.GetUF(), TTimeZoneConf());
    f("EMISSAO").SetAsDateTime(agora);
    f("HORA_EMISSAO").SetAsDateTime(agora - static_cast<long long>(agora));
    const int crt = par.GetCRT();
    f("CRT").SetAsInteger(crt);
    f("CTE_MODAL").SetAsString("01");
    f("CTE_TIPO_SERVICO").SetAsInteger(0);
    for (const char* c : {"CTE_FINALIDADE", "FORMA_PAGAMENTO", "TEM_LOCAL_ENTREGA", "CTE_GLOBALIZADO",
                          "ALTERACAO_TOMADOR"})
        f(c).SetAsInteger(0);
    f("CTE_FORMA_EMISSAO").SetAsInteger(1);
    const std::string cnpj = par.GetCNPJCPF();
    bool existe = false;
    if (!rtl::Trim(cnpj).empty())
        ConsultarLinhas(
            "select first 1 CODIGO from PESSOAS where CPF_CNPJ = :CPF_CNPJ",
            [&](TIBSQL& q) { q.ParamByName("CPF_CNPJ")->SetAsString(FormatarCPFCNPJ(cnpj)); },
            [&](TIBSQL&) { existe = true; }, FBancoDados);
    if (existe) f("CPFCNPJ_REMETENTE").SetAsString(FormatarCPFCNPJ(cnpj));
    f("CIDADE_EMISSAO").SetAsString(par.GetCidade());
    f("UF_EMISSAO").SetAsString(par.GetUF());
    f("CIDADE_INICIO").SetAsString(par.GetCidade());
    f("UF_INICIO").SetAsString(par.GetUF());
    for (const char* c : {"PRESTACAO_VALOR", "PRESTACAO_VALOR_RECEBER", "FATURA_VALOR_ORIGINAL",
                          "FATURA_VALOR_DESCONTO", "FATURA_VALOR_LIQUIDO", "ICMS_CREDITO", "ICMS_DESONERADO",
                          "ICMS_BC_UF_DEST", "VALOR_FCP", "VALOR_ICMS_UF_DEST", "VALOR_ICMS_UF_REM", "PIS_BC",
                          "VALOR_PIS", "COFINS_BC", "VALOR_COFINS", "VALOR_INSS", "VALOR_IR", "VALOR_CSLL",
                          "CARGA_VALOR", "ICMS", "ICMS_UF_DEST", "ICMS_FCP", "ICMS_INTERESTADUAL"})
        f(c).SetAsCurrency(0);
    for (const char* c : {"ICMS_REDUCAO_BC", "ICMS_PARTILHA", "CARGA_TRIBUTARIA"}) f(c).SetAsFloat(0);
    f("ICMS_CST").SetAsString(crt == 1 ? "SN" : "00");
    f("PIS_CST").SetAsString(par.GetPIS_CST());
    f("PIS").SetAsFloat(par.GetPIS());
    f("COFINS_CST").SetAsString(par.GetCOFINS_CST());
    f("COFINS").SetAsFloat(par.GetCOFINS());
    f("RNTRC").SetAsString(par.GetRNTRC());
    f("TOMADOR").SetAsInteger(3);
    PrepararAquaviario();
    FNaturezaOperacao.clear();
    FDescricaoBenef.clear();
}

void TDMConhecimento::TabelaDetalheNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("CONHECIMENTO_ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
}

void TDMConhecimento::reabrir(db::TIBDataSet& DataSet, const char* Parametro, int Valor) {
    DataSet.Close();
    DataSet.ParamByName(Parametro)->SetAsInteger(Valor);
    DataSet.Open();
}

void TDMConhecimento::recarregarContador(TNumerado& n) { n.Contador = GetUltimoValor(*n.DataSet, "ITEM"); }

void TDMConhecimento::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    if (FGravando) return;
    FNaturezaOperacao = TabelaPrincipal.FieldByName("NATUREZA_OPERACAO")->AsString();
    FDescricaoBenef = TabelaPrincipal.FieldByName("DESCRICAO_BENEF")->AsString();
    if (FModoInterno) return;
    const int id = TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()
                       ? TabelaPrincipal.FieldByName("ID")->AsInteger()
                       : 0;
    reabrir(TabelaDetalhe, "CONHECIMENTO_ID", id);
    for (db::TIBDataSet* d : {&dstNF, &dstOutros, &dstCarga, &dstPassagem, &dstComponente, &dstParcelas,
                              &dstDocAnterior, &dstSeguro}) {
        reabrir(*d, "ID", id);
        recarregarContador(*numerado(*d));
    }
    AbrirVeiculos();
    AbrirMotoristas();
    AbrirAquaviario();
    AbrirBalsas();
    abrirCodigoChave();
    reabrir(dstCC, "ID", id);
}

void TDMConhecimento::abrirCodigoChave() {
    dstNFECodigo.Close();
    dstNFECodigo.ParamByName("MODELO")->SetAsString(TabelaPrincipal.FieldByName("MODELO")->AsString());
    dstNFECodigo.ParamByName("SERIE")->SetAsString(TabelaPrincipal.FieldByName("SERIE")->AsString());
    dstNFECodigo.ParamByName("NUMERO")->SetAsInteger(TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
    dstNFECodigo.Open();
}

void TDMConhecimento::AbrirAquaviario() {
    const int id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    if (dstAquaviario.Active() && dstAquaviario.ParamByName("ID")->AsInteger() == id) return;
    reabrir(dstAquaviario, "ID", id);
}

void TDMConhecimento::AbrirBalsas() {
    reabrir(dstBalsa, "ID", TabelaPrincipal.FieldByName("ID")->AsInteger());
    recarregarContador(*numerado(dstBalsa));
}

void TDMConhecimento::AbrirMotoristas() { reabrir(dstMotoristas, "ID", TabelaPrincipal.FieldByName("ID")->AsInteger()); }

void TDMConhecimento::AbrirVeiculos() {
    reabrir(dstVeiculos, "ID", TabelaPrincipal.FieldByName("ID")->AsInteger());
    recarregarContador(*numerado(dstVeiculos));
}

void TDMConhecimento::PrepararAquaviario() {
    AbrirAquaviario();
    if (dstAquaviario.State() != db::TDataSetState::dsBrowse) return;
    if (dstAquaviario.IsEmpty())
        dstAquaviario.Append();
    else
        dstAquaviario.Edit();
}

void TDMConhecimento::atualizarValorCarga() {
    rtl::Currency total = 0;
    const db::TBookmark b = dstCarga.GetBookmark();
    dstCarga.DisableControls();
    for (dstCarga.First(); !dstCarga.Eof(); dstCarga.Next()) total = total + dstCarga.FieldByName("VALOR")->AsCurrency();
    if (dstCarga.BookmarkValid(b)) dstCarga.GotoBookmark(b);
    dstCarga.EnableControls();
    if (TabelaPrincipal.State() == db::TDataSetState::dsBrowse) TabelaPrincipal.Edit();
    TabelaPrincipal.FieldByName("CARGA_VALOR")->SetAsCurrency(total);
}

rtl::Currency TDMConhecimento::ValorTributos() {
    const TValorExato v = TValorExato(TabelaPrincipal.FieldByName("PRESTACAO_VALOR")->AsCurrency()) *
                          TValorExato::Decimal(TabelaPrincipal.FieldByName("CARGA_TRIBUTARIA")->AsFloat()) / 100;
    return r2(v);
}

int TDMConhecimento::Situacao() {
    return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() ? TabelaPrincipal.FieldByName("SITUACAO")->AsInteger()
                                                                  : 0;
}

bool TDMConhecimento::SemXML() {
    return !TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || TabelaPrincipal.FieldByName("CTE_XML")->IsNull();
}

std::unique_ptr<rtl::TStringList> TDMConhecimento::ListaUnidadesCarga() {
    auto l = std::make_unique<rtl::TStringList>();
    for (const char* u : {"", "M3", "KG", "TON", "UNIDADE", "LITROS", "MMBTU"}) l->Add(u);
    return l;
}

// ---- Globalised document ----

void TDMConhecimento::lerPessoaPorCPFCNPJ(const std::string& CPFCNPJ, const char* Nome) {
    TField& nome = *TabelaPrincipal.FieldByName(Nome);
    if (nome.AsString() != "DIVERSOS") return;
    const std::string doc = FormatarCPFCNPJ(TabelaPrincipal.FieldByName(CPFCNPJ)->AsString());
    ConsultarLinhas(
        "select first 1 NOME_RAZAOSOCIAL from PESSOAS where CPF_CNPJ = :CPF_CNPJ order by CODIGO",
        [&](TIBSQL& q) { q.ParamByName("CPF_CNPJ")->SetAsString(doc); },
        [&](TIBSQL& q) { nome.SetAsString(q.Fields(0)->AsString()); }, FBancoDados);
}

void TDMConhecimento::PreencherGlobalizado() {
    const bool g = TabelaPrincipal.FieldByName("CTE_GLOBALIZADO")->AsInteger() == 1;
    const int t = TabelaPrincipal.FieldByName("TOMADOR")->AsInteger();
    if (!g || t == 0) lerPessoaPorCPFCNPJ("CPFCNPJ_REMETENTE", "NOME_REMETENTE");
    if (!g || t == 3) lerPessoaPorCPFCNPJ("CPFCNPJ_DESTINATARIO", "NOME_DESTINATARIO");
    if (!g || (t != 0 && t != 3)) return;
    TParametros par(FBancoDados);
    const std::string parte = t == 0 ? "DESTINATARIO" : "REMETENTE";
    auto f = [&](const std::string& c) -> TField& { return *TabelaPrincipal.FieldByName(c + "_" + parte); };
    semValidacao({&f("CPFCNPJ"), &f("CODIGO")},
                 [&] { f("CPFCNPJ").SetAsString(FormatarCPFCNPJ(par.GetCNPJCPF())); });
    f("NOME").SetAsString("DIVERSOS");
    if (t == 0)
        f("SUFRAMA").SetAsString(par.GetSUFRAMA());
    else
        f("FANTASIA").SetAsString(par.GetNome());
    f("IE").SetAsString(par.GetInscricaoEstadual());
    f("LOGRADOURO").SetAsString(par.GetLogradouro());
    f("NUMERO").SetAsString(par.GetNumero());
    f("COMPLEMENTO").SetAsString(par.GetComplemento());
    f("CEP").SetAsString(par.GetCEP());
    f("BAIRRO").SetAsString(par.GetBairro());
    f("CIDADE").SetAsString(par.GetCidade());
    f("UF").SetAsString(par.GetUF());
    f("TELEFONE").SetAsString(par.GetTelefone());
    f("EMAIL").SetAsString(par.GetEmail());
}

}  // namespace quarv
