#include "platform/vehicle/truck_catalog.h"

#include "platform/engine/ui_factory.h"

namespace dm {

std::vector<TruckSpec> DefaultTruckSpecs() {
  std::vector<TruckSpec> trucks;

  TruckSpec scout;
  scout.Name = "Scout";
  scout.BodyColour = Ui::Rgba(0xB3261E);
  scout.Length = 4.7f;
  scout.Width = 1.78f;
  scout.RoofHeight = 1.72f;
  scout.RideHeight = 0.42f;
  scout.BedLength = 1.5f;
  scout.Wheelbase = 2.8f;
  scout.TrackWidth = 1.5f;
  scout.WheelRadius = 0.36f;
  scout.WheelWidth = 0.24f;
  scout.Mass = 1550.0f;
  scout.PeakTorque = 215.0f;
  scout.Power = 53.0f;
  scout.TopSpeed = 80.0f;
  scout.FuelCapacity = 45.0f;
  trucks.push_back(scout);

  TruckSpec ranger;
  ranger.Name = "Ranger";
  ranger.BodyColour = Ui::Rgba(0x1F5FA8);
  trucks.push_back(ranger);  // the model's defaults: the mid-size all-rounder

  TruckSpec brute;
  brute.Name = "Brute";
  brute.BodyColour = Ui::Rgba(0x3D5A2A);
  brute.TrimColour = Ui::Rgba(0x2A2A2A);
  brute.Length = 5.3f;
  brute.Width = 2.0f;
  brute.RoofHeight = 2.1f;
  brute.RideHeight = 0.66f;
  brute.Wheelbase = 3.2f;
  brute.TrackWidth = 1.76f;
  brute.WheelRadius = 0.47f;
  brute.WheelWidth = 0.34f;
  brute.Mass = 2250.0f;
  brute.PeakTorque = 360.0f;
  brute.Power = 79.0f;
  brute.TopSpeed = 80.0f;
  brute.FuelCapacity = 70.0f;
  brute.Grip = 1.35f;
  trucks.push_back(brute);

  TruckSpec hauler;
  hauler.Name = "Hauler";
  hauler.BodyColour = Ui::Rgba(0xE8E4D8);
  hauler.TrimColour = Ui::Rgba(0x5A5E63);
  hauler.Length = 5.9f;
  hauler.Width = 2.0f;
  hauler.RoofHeight = 1.95f;
  hauler.RideHeight = 0.52f;
  hauler.BedLength = 2.4f;
  hauler.Wheelbase = 3.6f;
  hauler.TrackWidth = 1.72f;
  hauler.WheelRadius = 0.42f;
  hauler.Mass = 2500.0f;
  hauler.PeakTorque = 400.0f;
  hauler.Power = 82.0f;
  hauler.TopSpeed = 80.0f;
  hauler.FuelCapacity = 90.0f;
  trucks.push_back(hauler);

  TruckSpec sprinter;
  sprinter.Name = "Sprinter";
  sprinter.BodyColour = Ui::Rgba(0xE07A1F);
  sprinter.TrimColour = Ui::Rgba(0x161616);
  sprinter.Length = 5.1f;
  sprinter.RoofHeight = 1.7f;
  sprinter.RideHeight = 0.4f;
  sprinter.Wheelbase = 3.0f;
  sprinter.TrackWidth = 1.68f;
  sprinter.WheelRadius = 0.39f;
  sprinter.WheelWidth = 0.31f;
  sprinter.Mass = 1800.0f;
  sprinter.PeakTorque = 330.0f;
  sprinter.MaxEngineRPM = 6200.0f;
  sprinter.Power = 72.0f;
  sprinter.TopSpeed = 90.0f;
  sprinter.FuelCapacity = 60.0f;
  sprinter.FourWheelDrive = false;
  trucks.push_back(sprinter);

  TruckSpec titan;
  titan.Name = "Titan";
  titan.BodyColour = Ui::Rgba(0x2B2D33);
  titan.TrimColour = Ui::Rgba(0xB08D3C);
  titan.Length = 5.8f;
  titan.Width = 2.06f;
  titan.RoofHeight = 2.05f;
  titan.RideHeight = 0.58f;
  titan.BedLength = 2.1f;
  titan.Wheelbase = 3.5f;
  titan.TrackWidth = 1.78f;
  titan.WheelRadius = 0.45f;
  titan.WheelWidth = 0.33f;
  titan.Mass = 2700.0f;
  titan.PeakTorque = 470.0f;
  titan.Power = 98.0f;
  titan.TopSpeed = 85.0f;
  titan.FuelCapacity = 100.0f;
  titan.Grip = 1.3f;
  trucks.push_back(titan);
  return trucks;
}

}  // namespace dm
