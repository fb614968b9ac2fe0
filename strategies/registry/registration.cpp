/*
 * Holds the process-wide list that registrars prepend to during static initialisation, and renders
 * a StrategyError as display text.
 */
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {

RegistrationList<StrategyRegistration>& strategy_registration_list() {
  // Constant-initialised, so registrars in any translation unit find it ready.
  static constinit RegistrationList<StrategyRegistration> list;
  return list;
}

// The list points at this member node, so the registrar and its record must outlive every walk of
// the list.
Registrar::Registrar(const StrategyRegistration& r) : node{&r} { strategy_registration_list().submit(node); }

std::string StrategyError::message() const {
  switch (kind_) {
    // Indicator errors carry their own display text, so they alone get no prefix.
    case Kind::Indicator: return text_;
    case Kind::Validation: return "Validation error: " + text_;
    case Kind::InsufficientData: return "Insufficient data: " + text_;
    case Kind::VolumesRequired: return "Volumes required: " + text_;
    case Kind::Config: return "Config error: " + text_;
    case Kind::NotFound: return "Strategy not found: " + text_;
  }
  return text_;
}

}  // namespace velmoric::strategies
