/*
 * Sets the start values of two global texts the DANFE filler reads.
 */
#include "fiscal/printouts/REZoNFeDANFEFR.h"

namespace quarv {

std::string PortalNacionalNFe = "https://www.nfe.fazenda.gov.br/portal";
std::string CreditoSistema = "QUARVERP - Sistema de Gestão Empresarial";

}  // namespace quarv
